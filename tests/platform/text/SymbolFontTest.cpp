// A symbol font under the test font configuration: the family "Wingdings" of
// tests/support/fonts is found by name and its 8-bit codes draw the glyphs the
// font keeps at U+F000 + code.

#include "TextTestSupport.h"
#include "support/TestFonts.h"
#include "support/fonts/SymbolTestFont.h"

#include <string>

namespace PlatformTests {
namespace {

// Before main: fontconfig must read the test configuration at its first use.
const bool kTestFonts = (TestSupport::useTestFonts(), true);

constexpr REAL kEm = 100.0f;
constexpr double kPixelsPerUnit = static_cast<double>(kEm) / TestSupport::kSymbolTestUnitsPerEm;
const PointF kOrigin(20.0f, 90.0f);

int pixels(int fontUnits) {
    return static_cast<int>(fontUnits * kPixelsPerUnit);
}

class SymbolFontTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(kTestFonts);
        ASSERT_EQ(GdipCreateFontFamilyFromName(u"Wingdings", nullptr, &family), Ok);
        ASSERT_EQ(GdipCreateFont(family, kEm, FontStyleRegular, UnitPixel, &font), Ok);
    }
    void TearDown() override {
        GdipDeleteFont(font);
        GdipDeleteFontFamily(family);
        PlatformTest::TearDown();
    }

    // Pixels of one code unit drawn at kOrigin, unhinted so that the bar's
    // edges stay where its design coordinates put them.
    Pixels drawn(UINT16 unit, INT flags, const std::string& png) {
        Canvas c(120, 110);
        EXPECT_EQ(c.graphics->SetTextRenderingHint(TextRenderingHintAntiAlias), Ok);
        SolidBrush brush{Color(kBlack)};
        EXPECT_EQ(GdipDrawDriverString(c.graphics->GetNativeGraphics(), &unit, 1, font,
                                       brush.GetNativeBrush(), &kOrigin, flags, nullptr),
                  Ok);
        writePng(c.bitmap->GetNativeBitmap(), png);
        return Pixels(*c.bitmap);
    }
    InkBox inkOf(UINT16 unit, INT flags, const std::string& png) {
        return inkBox(drawn(unit, flags, png));
    }
    // The anti-aliased fill of a rectangle: what a bar of that box covers.
    static Pixels filled(const RectF& box) {
        Canvas c(120, 110);
        EXPECT_EQ(c.graphics->SetSmoothingMode(SmoothingModeAntiAlias), Ok);
        SolidBrush brush{Color(kBlack)};
        EXPECT_EQ(c.graphics->FillRectangle(&brush, box), Ok);
        return Pixels(*c.bitmap);
    }

    GpFontFamily* family = nullptr;
    GpFont* font = nullptr;
};

TEST_F(SymbolFontTest, WingdingsIsFoundUnderItsOwnNameBesideTheSystemFonts) {
    WCHAR name[LF_FACESIZE] = {};
    ASSERT_EQ(GdipGetFamilyName(family, name, LANG_NEUTRAL), Ok);
    EXPECT_EQ(std::u16string(name), u"Wingdings");
    UINT16 em = 0;
    ASSERT_EQ(GdipGetEmHeight(family, FontStyleRegular, &em), Ok);
    EXPECT_EQ(em, TestSupport::kSymbolTestUnitsPerEm);
    const FontFamily dejavu(u"DejaVu Sans");
    EXPECT_EQ(dejavu.GetLastStatus(), Ok);
}

TEST_F(SymbolFontTest, EightBitCodesDrawTheGlyphsStoredAtF000PlusTheCode) {
    for (const TestSupport::SymbolTestGlyph& g : TestSupport::kSymbolTestGlyphs) {
        for (const UINT16 unit : {g.code, static_cast<UINT16>(0xF000 + g.code)}) {
            SCOPED_TRACE(unit);
            const Pixels glyph =
                drawn(unit, DriverStringOptionsCmapLookup, "text-symbol-" + std::to_string(unit));
            const InkBox box = inkBox(glyph);
            ASSERT_FALSE(box.empty());
            // Edges on whole coordinates lie on pixel centres, as a fill's
            // do: the pixels along them are half covered.
            const int left = static_cast<int>(kOrigin.X) + pixels(TestSupport::kSymbolTestBarLeft);
            const int top = static_cast<int>(kOrigin.Y) - pixels(TestSupport::kSymbolTestBarTop);
            EXPECT_EQ(box.left, left);
            EXPECT_EQ(box.right, left + pixels(g.width));
            EXPECT_EQ(box.top, top);
            EXPECT_EQ(box.bottom, static_cast<int>(kOrigin.Y));
            const RectF bar(static_cast<REAL>(left), static_cast<REAL>(top),
                            static_cast<REAL>(pixels(g.width)),
                            static_cast<REAL>(pixels(TestSupport::kSymbolTestBarTop)));
            EXPECT_TRUE(glyph == filled(bar));
        }
    }
}

TEST_F(SymbolFontTest, WithoutCmapLookupTheCodeIsAGlyphIndexTheFontLacks) {
    // 0xFC is beyond the font's six glyphs: .notdef, which is empty.
    EXPECT_TRUE(inkOf(0xFC, 0, "text-symbol-no-lookup").empty());
    // A character the cmap does not hold draws .notdef too.
    EXPECT_TRUE(inkOf(u'A', DriverStringOptionsCmapLookup, "text-symbol-A").empty());
}

} // namespace
} // namespace PlatformTests
