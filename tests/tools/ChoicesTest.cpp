// The choices the tools hand to the library's contexts, by the names and
// numbers of their command lines and by the values the contexts read.
#include "AntiAliasing.h"
#include "TiffCompression.h"

#include "Drawing/DrawingProperty.h"

#include <gtest/gtest.h>

namespace ToolsTests {
namespace {

using Tools::AntiAliasing;
using Tools::TiffCompression;

// Checks two steps separately, from command-line name to choice and from choice to property value,
// so a failure shows which mapping broke.
TEST(AntiAliasingChoice, NamesAndPropertyValues) {
    struct Case {
        const char* name;
        AntiAliasing choice;
        std::int32_t property;
    };
    // Three names share AntiAliasing::On, so the name cannot be recovered from the choice.
    const Case cases[] = {
        {"default", AntiAliasing::Configuration, Drawing::DrawingProperty::AntiAliasingDefault},
        {"none", AntiAliasing::Off, Drawing::DrawingProperty::AntiAliasingOff},
        {"smooth", AntiAliasing::On, Drawing::DrawingProperty::AntiAliasingOn},
        {"good", AntiAliasing::On, Drawing::DrawingProperty::AntiAliasingOn},
        {"best", AntiAliasing::On, Drawing::DrawingProperty::AntiAliasingOn},
    };
    for (const Case& c : cases) {
        // The streamed name identifies the failing row, as all rows share these lines.
        EXPECT_EQ(Tools::antiAliasingNamed(c.name), c.choice) << c.name;
        EXPECT_EQ(Tools::drawingPropertyValue(c.choice), c.property) << c.name;
    }
    // Near misses: "Smooth" pins case-sensitive matching, and "1" shows that numbers are not taken
    // as names. The result must convert to false when nothing matches.
    for (const char* name : {"", "Smooth", "gray", "on", "1"}) {
        EXPECT_FALSE(Tools::antiAliasingNamed(name)) << name;
    }
}

// Covers both ways into a choice, by name and by number, and the way back out to a setting.
TEST(TiffCompressionChoice, NamesNumbersAndEncodingSettings) {
    // The settings of Drawing::ImageEncodingProperties::tiffCompression.
    struct Case {
        const char* name;
        TiffCompression choice;
        int setting;
    };
    // The settings run from 0 to 4 without a gap, which the rejected numbers below rely on.
    const Case cases[] = {
        {"none", TiffCompression::None, 0},     {"ccitt3", TiffCompression::Ccitt3, 1},
        {"ccitt4", TiffCompression::Ccitt4, 2}, {"lzw", TiffCompression::Lzw, 3},
        {"rle", TiffCompression::Rle, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::tiffCompressionNamed(c.name), c.choice) << c.name;
        EXPECT_EQ(Tools::tiffCompressionNumbered(c.setting), c.choice) << c.name;
        // Together with the line above, this makes number and choice a round trip: 3 becomes Lzw,
        // and Lzw becomes 3 again.
        EXPECT_EQ(Tools::encodingSetting(c.choice), c.setting) << c.name;
    }
    // "3" is a valid setting for Lzw but must be refused here, because the name lookup does not
    // parse numbers.
    for (const char* name : {"", "LZW", "zip", "3", "packbits"}) {
        EXPECT_FALSE(Tools::tiffCompressionNamed(name)) << name;
    }
    // -1 and 5 lie just outside the valid range at either end.
    for (const int setting : {-1, 5, 9}) {
        EXPECT_FALSE(Tools::tiffCompressionNumbered(setting)) << setting;
    }
}

} // namespace
} // namespace ToolsTests
