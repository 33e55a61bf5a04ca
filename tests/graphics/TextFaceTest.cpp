// The face that measures and positions a run is the face that draws it, for
// every name that the standard-font table or a fontconfig alias maps: the
// names of the table, the families it names, the 14 standard PDF fonts and
// their spaced forms, in every style, on both routes.
#include "graphics/SurfaceFixture.h"

#include "Core/Application.h"
#include "Fonts/ResourceManagerImpl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace GraphicsTests {
namespace {

constexpr float kSize = 24.0f;
constexpr float kOriginX = 10.0f;
constexpr float kOriginY = 40.0f;

const char16_t* const kNames[] = {
    // The substitution table and the families it names.
    u"Courier", u"Times Roman", u"Helvetica", u"ZapfDingbats", u"Zapf Dingbats", u"Courier New",
    u"Times New Roman", u"Arial", u"Wingdings",
    // The standard PDF fonts.
    u"Times-Roman", u"Times-Bold", u"Times-Italic", u"Times-BoldItalic", u"Helvetica-Bold",
    u"Helvetica-Oblique", u"Helvetica-BoldOblique", u"Courier-Bold", u"Courier-Oblique",
    u"Courier-BoldOblique", u"Symbol",
    // Their spaced and short forms.
    u"Times", u"Times Bold", u"Times Italic", u"Times Bold Italic", u"Helvetica Bold",
    u"Helvetica Oblique", u"Courier Bold", u"Courier Oblique"};

// Text each kind of font has glyphs for: the symbol fonts map 8-bit codes
// (Symbol's "abgSW" are Greek letters, ZapfDingbats' "4(HNn" a check mark, a
// plane, a star, a circled star and a black circle).
Core::String textFor(const Core::String& name) {
    if (name.find(u"Symbol") != -1) {
        return u"abgSW\u00E5";
    }
    if (name.find(u"Dingbats") != -1 || name.find(u"Wingdings") != -1) {
        return u"4(HNn";
    }
    return u"Hamburgefonstiv";
}

struct Style {
    Drawing::Font::FontStyle style;
    Drawing::Font::FontWeight weight;
    const char* name;
};
constexpr Style kStyles[] = {
    {Drawing::Font::FontStyleNormal, Drawing::Font::FontWeightNormal, "regular"},
    {Drawing::Font::FontStyleNormal, Drawing::Font::FontWeightBold, "bold"},
    {Drawing::Font::FontStyleItalic, Drawing::Font::FontWeightNormal, "italic"},
    {Drawing::Font::FontStyleItalic, Drawing::Font::FontWeightBold, "bold italic"},
};

// Darkness per pixel (0 white, 1 black) and the box of the inked ones.
struct Ink {
    std::vector<double> darkness;
    double total = 0.0;
    int left = 1 << 20, right = -1;
    bool empty() const { return right < left; }
};

class TextFaceTest : public SurfaceTest {
protected:
    TextFaceTest() : SurfaceTest(420, 60) {
        // Unhinted outlines: the two routes then fill the same shapes.
        context->setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                                      Drawing::DrawingProperty::AntiAliasingOn});
        context->setFill(solidFill(0, 0, 0));
    }
    ~TextFaceTest() override { Core::Application::removeConfigValue(u"DrawTTFWithFreetype"); }

    Ink draw(const Core::String& text, bool viaFreeType) {
        Core::Application::setConfigValue(u"DrawTTFWithFreetype", viaFreeType ? u"true" : u"false");
        graphics->Clear(Gdiplus::Color(kWhite));
        context->drawText(text, 0, kOriginX, kOriginY, 0.0f, false);
        Ink ink;
        ink.darkness.reserve(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double d = 1.0 - static_cast<double>(pixel(x, y) & 0xFF) / 255.0;
                ink.darkness.push_back(d);
                ink.total += d;
                if (d > 0.0) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
            }
        }
        return ink;
    }

    // The family of the GDI+ font the driver-string route draws with.
    Core::String drawnFamily() const {
        const Core::AutoPtr<Gdiplus::Font>& made = context->cachedFont();
        Gdiplus::FontFamily family;
        WCHAR name[LF_FACESIZE] = {};
        if (!made.isUsable() || made->GetFamily(&family) != Gdiplus::Ok ||
            family.GetFamilyName(name, 0) != Gdiplus::Ok) {
            return Core::String();
        }
        return Core::String(name);
    }
};

TEST_F(TextFaceTest, TheFaceThatMeasuresARunIsTheFaceThatDrawsIt) {
    const SmartPtr<Drawing::ResourceManagerImpl> manager =
        context->getResourceManager().dynamicCast<Drawing::ResourceManagerImpl>();
    ASSERT_FALSE(manager.isNull());
    for (const char16_t* name : kNames) {
        for (const Style& style : kStyles) {
            SCOPED_TRACE(Core::String(name).toUtf8() + ", " + style.name);
            context->setFont(
                SmartPtr<Drawing::Font>(new Drawing::Font(name, kSize, style.style, style.weight)));
            const Core::String text = textFor(name);
            const Ink viaGdi = draw(text, false);
            const Core::String family = drawnFamily();
            ASSERT_FALSE(family.empty());

            // Measured with the program of the family that draws.
            const SmartPtr<Drawing::FontProgram> drawing = manager->getFont(SmartPtr<Drawing::Font>(
                new Drawing::Font(family, kSize, style.style, style.weight)));
            ASSERT_FALSE(drawing.isNull());
            EXPECT_EQ(drawing->getFamilyName().toUtf8(), family.toUtf8());
            const Drawing::SizeF measured = context->getTextDrawSize(text);
            EXPECT_EQ(measured.width, drawing->measureString(text, kSize).width)
                << "drawn in " << family.toUtf8();

            // The FreeType route draws the measuring program's own glyphs at
            // its positions: the driver strings' glyphs cover the same ink.
            const Ink viaFreeType = draw(text, true);
            ASSERT_FALSE(viaGdi.empty());
            ASSERT_FALSE(viaFreeType.empty());
            EXPECT_NEAR(viaGdi.left, viaFreeType.left, 1) << "drawn in " << family.toUtf8();
            EXPECT_NEAR(viaGdi.right, viaFreeType.right, 1) << "drawn in " << family.toUtf8();
            double apart = 0.0;
            for (std::size_t i = 0; i < viaGdi.darkness.size(); ++i) {
                apart += std::fabs(viaGdi.darkness[i] - viaFreeType.darkness[i]);
            }
            EXPECT_LT(apart, 0.03 * viaFreeType.total) << "drawn in " << family.toUtf8();
            // The ink spans the measured advance, less the side bearings.
            const double span = viaFreeType.right - viaFreeType.left + 1;
            EXPECT_GT(span, 0.8 * static_cast<double>(measured.width));
            EXPECT_LT(span, static_cast<double>(measured.width + 0.2f * kSize));
        }
    }
}

// The standard names whose family is not installed: the stand-in of the
// table where it is installed under its own name, else fontconfig's
// metric-compatible alias of the name itself, else an alias of the stand-in.
// (The test fonts' Wingdings, installed under its own name, is taken for
// ZapfDingbats: WingdingsTest.)
TEST_F(TextFaceTest, StandardNamesKeepTheirOwnAliasesOverAliasesOfTheStandIns) {
    for (const char16_t* windowsFamily : {u"Arial", u"Courier New", u"Times New Roman"}) {
        const Gdiplus::FontFamily family(windowsFamily);
        WCHAR name[LF_FACESIZE] = {};
        family.GetFamilyName(name, 0);
        ASSERT_NE(Core::String(name), Core::String(windowsFamily))
            << "a machine with the Windows families";
    }
    struct Case {
        const char16_t* requested;
        const char16_t* family;
    };
    const Case cases[] = {
        {u"Helvetica", u"Nimbus Sans"},
        {u"helvetica", u"Nimbus Sans"},
        {u"Courier", u"Nimbus Mono PS"},
        {u"Times Roman", u"Liberation Serif"},
        {u"ZapfDingbats", u"D050000L"},
        {u"Zapf Dingbats", u"D050000L"},
        {u"Times New Roman", u"Liberation Serif"},
    };
    for (const Case& c : cases) {
        context->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(c.requested, kSize)));
        context->drawText(u"H", 0, kOriginX, kOriginY, 0.0f, false);
        EXPECT_EQ(drawnFamily().toUtf8(), Core::String(c.family).toUtf8())
            << Core::String(c.requested).toUtf8();
    }
}

} // namespace
} // namespace GraphicsTests
