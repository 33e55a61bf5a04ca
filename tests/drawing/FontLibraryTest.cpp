/*
 * Pins how the font entry points turn work down: a lookup returns null, while registering a font
 * or drawing through the FreeType route throws.
 */
#include "Core/Exception.h"
#include "Fonts/ResourceManagerImpl.h"
#include "FreeType/DrawDriverString.h"

#include <gtest/gtest.h>

namespace {

using Core::makeSmart;

TEST(ResourceManagerImpl, ServesNoFontYet) {
    Drawing::ResourceManagerImpl manager;
    // Finding no font is an ordinary result and gives null; asking with a null font is an error
    // and throws.
    EXPECT_TRUE(manager.getFont(makeSmart<Drawing::Font>(Core::String("Arial"), 12.0f)).isNull());
    EXPECT_THROW(manager.getFont(nullptr), Core::NullPointerException);
}

TEST(ResourceManagerImpl, RefusesToRegisterFontsWithAMessage) {
    const Core::SmartPtr<Drawing::ResourceManagerImpl> manager =
        makeSmart<Drawing::ResourceManagerImpl>();
    // Caught by hand rather than with EXPECT_THROW, because the message, source unit and line are
    // inspected too.
    try {
        manager->registerFont(Core::String("Embedded"), Core::ByteArray(16));
        FAIL() << "registerFont returned";
    } catch (const Core::Exception& e) {
        EXPECT_FALSE(e.getMessage().empty());
        EXPECT_EQ(e.getSourceUnit(), Core::String("ResourceManagerImpl.cpp"));
        EXPECT_GT(e.getLine(), 0);
    }
}

TEST(FreeTypeRoute, ReportsItselfUnsupported) {
    const char16_t text[] = u"Hi";
    // One position per character, matching the length of 2 passed below.
    const Drawing::PointF positions[2] = {{0, 0}, {5, 0}};
    EXPECT_THROW(FreeType::drawDriverString(nullptr, text, 2, nullptr, nullptr, positions, 12.0f,
                                            Drawing::ImageEncodingProperties(),
                                            FreeType::TextDirectionLeftToRight),
                 Core::UnreacheableCodeException);
}

} // namespace
