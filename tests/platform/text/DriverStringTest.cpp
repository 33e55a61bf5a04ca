// GdipDrawDriverString: where glyphs land, which glyphs, and how they are painted.

#include "TextTestSupport.h"

#include <cmath>
#include <limits>
#include <thread>

namespace PlatformTests {
namespace {

constexpr REAL kEm = 30.0f;
constexpr double kEmD = kEm;
// DejaVu Sans design values (units per em 2048): cap height 1493, 'H' left
// side bearing 201.
constexpr double kCapHeightEm = 1493.0 / 2048.0;
constexpr double kHLeftBearingEm = 201.0 / 2048.0;

class DriverStringTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        family = std::make_unique<FontFamily>(u"DejaVu Sans");
        ASSERT_EQ(family->GetLastStatus(), Ok) << "fonts-dejavu-core must be installed";
        font = std::make_unique<Font>(family.get(), kEm, FontStyleRegular, UnitPixel);
        ASSERT_EQ(font->GetLastStatus(), Ok);
        file = FontFile::find("DejaVu Sans");
        ASSERT_TRUE(file.has_value());
    }

    void TearDown() override {
        // Wrappers delete their objects through the flat API: before shutdown.
        font.reset();
        family.reset();
        PlatformTest::TearDown();
    }

    Status draw(Canvas& c, const std::u16string& text, const std::vector<PointF>& at,
                INT flags = DriverStringOptionsCmapLookup, ARGB color = kBlack,
                const Matrix* matrix = nullptr, const Font* f = nullptr) {
        SolidBrush brush{Color(color)};
        return c.graphics->DrawDriverString(
            reinterpret_cast<const UINT16*>(text.data()), static_cast<INT>(text.size()),
            f != nullptr ? f : font.get(), &brush, at.data(), flags, matrix);
    }

    std::unique_ptr<FontFamily> family;
    std::unique_ptr<Font> font;
    std::optional<FontFile> file;
};

TEST_F(DriverStringTest, HSitsOnTheBaselineAtItsOrigin) {
    Canvas c(100, 60);
    ASSERT_EQ(draw(c, u"H", {PointF(20, 40)}), Ok);
    writePng(c.bitmap->GetNativeBitmap(), "text-H-at-20-40");
    const InkBox box = inkBox(Pixels(*c.bitmap));
    ASSERT_FALSE(box.empty());
    // A flat-bottomed glyph inks the rows above the baseline only.
    EXPECT_EQ(box.bottom, 39);
    const double top = 40.0 - kCapHeightEm * kEmD;
    EXPECT_NEAR(box.top, top, 1.0);
    EXPECT_NEAR(box.left, 20.0 + kHLeftBearingEm * kEmD, 1.0);
}

// Hinted glyph origins go to whole pixel edges; an origin on a whole GDI+
// pixel, where a fill's edge would fall on pixel centres, keeps the rows an
// aliased fill would paint, also when rounding errors put it a hair off.
TEST_F(DriverStringTest, HintedOriginsOnWholePixelsKeepTheRowsOfAliasedFills) {
    Canvas fill(100, 60);
    SolidBrush black{Color(kBlack)};
    ASSERT_EQ(fill.graphics->FillRectangle(&black, RectF(20.0f, 30.0f, 10.0f, 10.0f)), Ok);
    const InkBox filled = inkBox(Pixels(*fill.bitmap));
    const InkBox first = [&] {
        Canvas c(100, 60);
        EXPECT_EQ(draw(c, u"H", {PointF(20.0f, 40.0f)}), Ok);
        return inkBox(Pixels(*c.bitmap));
    }();
    EXPECT_EQ(first.bottom, filled.bottom);
    for (const float y : {std::nextafter(40.0f, 41.0f), std::nextafter(40.0f, 39.0f)}) {
        Canvas c(100, 60);
        ASSERT_EQ(draw(c, u"H", {PointF(std::nextafter(20.0f, 21.0f), y)}), Ok);
        const InkBox box = inkBox(Pixels(*c.bitmap));
        EXPECT_EQ(box.bottom, first.bottom) << y;
        EXPECT_EQ(box.left, first.left) << y;
    }
}

TEST_F(DriverStringTest, EveryRenderingHintKeepsTheGeometryAndSmoothingModeDoesNotMatter) {
    struct Case {
        TextRenderingHint hint;
        bool bilevel;
    };
    const Case cases[] = {{TextRenderingHintSystemDefault, false},
                          {TextRenderingHintSingleBitPerPixelGridFit, true},
                          {TextRenderingHintSingleBitPerPixel, true},
                          {TextRenderingHintAntiAliasGridFit, false},
                          {TextRenderingHintAntiAlias, false},
                          {TextRenderingHintClearTypeGridFit, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hint);
        Canvas smooth(100, 60), aliased(100, 60);
        for (Canvas* c : {&smooth, &aliased}) {
            ASSERT_EQ(c->graphics->SetTextRenderingHint(k.hint), Ok);
        }
        smooth.graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        aliased.graphics->SetSmoothingMode(SmoothingModeNone);
        // Italic: slanted edges need anti-aliasing whatever the hinting.
        const Font italic(family.get(), kEm, FontStyleItalic, UnitPixel);
        ASSERT_EQ(draw(smooth, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack,
                       nullptr, &italic),
                  Ok);
        ASSERT_EQ(draw(aliased, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack,
                       nullptr, &italic),
                  Ok);
        const Pixels p(*smooth.bitmap);
        EXPECT_TRUE(p == Pixels(*aliased.bitmap));
        const InkBox box = inkBox(p);
        EXPECT_NEAR(box.bottom, 39, 1);
        EXPECT_NEAR(box.top, 40.0 - kCapHeightEm * kEmD, 1.5);
        int grey = 0;
        for (ARGB c : p.argb) {
            grey += c != kWhite && c != kBlack ? 1 : 0;
        }
        EXPECT_EQ(grey == 0, k.bilevel) << grey << " grey pixels";
    }
}

TEST_F(DriverStringTest, ClearTypeIsGreyOnEveryTargetFormat) {
    // Sub-pixel rendering is not used: opaque and alpha targets get the same
    // grey coverage, with no colour fringes.
    Canvas reference(100, 60, PixelFormat32bppARGB);
    ASSERT_EQ(reference.graphics->SetTextRenderingHint(TextRenderingHintClearTypeGridFit), Ok);
    ASSERT_EQ(draw(reference, u"H", {PointF(20, 40)}), Ok);
    const Pixels expected(*reference.bitmap);
    for (ARGB px : expected.argb) {
        const ARGB r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        ASSERT_TRUE(r == g && g == b) << std::hex << px;
    }
    for (const PixelFormat format :
         {PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppPARGB}) {
        Canvas c(100, 60, format);
        ASSERT_EQ(c.graphics->SetTextRenderingHint(TextRenderingHintClearTypeGridFit), Ok);
        ASSERT_EQ(draw(c, u"H", {PointF(20, 40)}), Ok);
        EXPECT_TRUE(Pixels(*c.bitmap) == expected) << std::hex << format;
    }
}

TEST_F(DriverStringTest, GridFitPutsHorizontalEdgesOnPixelBoundaries) {
    // The cap height, 21.87 px at this em, is fractional: unhinted, with the
    // baseline on the pixel centres of row 40 (as the edge of a fill there),
    // the cap line lies 18.13 down and the top row of a stem is 37 % covered;
    // hinted, the edge moves to a pixel boundary.
    const double cap = kCapHeightEm * kEmD;
    const double capLine = 40.0 + 0.5 - cap; // in pixel edges: row 18 spans [18, 19]
    const int partialGrey =
        static_cast<int>(std::lround((1.0 - (std::ceil(capLine) - capLine)) * 255.0));
    struct Case {
        TextRenderingHint hint;
        int topRowGrey; // grey level of the stem's top pixel, 0 = black
    };
    const Case cases[] = {{TextRenderingHintAntiAliasGridFit, 0},
                          {TextRenderingHintSystemDefault, 0},
                          {TextRenderingHintAntiAlias, partialGrey}};
    for (const Case& k : cases) {
        Canvas c(100, 60);
        ASSERT_EQ(c.graphics->SetTextRenderingHint(k.hint), Ok);
        ASSERT_EQ(draw(c, u"H", {PointF(20, 40)}), Ok);
        const Pixels p(*c.bitmap);
        const InkBox box = inkBox(p);
        const int stem = box.left + 1;
        EXPECT_EQ(p.at(stem, 30) & 0xFF, 0u) << k.hint; // mid-height: solid
        EXPECT_NEAR(static_cast<int>(p.at(stem, box.top) & 0xFF), k.topRowGrey, 8) << k.hint;
    }
}

TEST_F(DriverStringTest, CmapLookupMapsCharactersAndOtherwiseUnitsAreGlyphIndices) {
    const unsigned hGlyph = file->glyphIndex(U'H');
    ASSERT_NE(hGlyph, 0u);
    ASSERT_NE(hGlyph, static_cast<unsigned>(u'H')); // else the comparison proves nothing
    Canvas byChar(100, 60), byGlyph(100, 60), raw(100, 60);
    ASSERT_EQ(draw(byChar, u"H", {PointF(20, 40)}), Ok);
    ASSERT_EQ(draw(byGlyph, std::u16string(1, static_cast<char16_t>(hGlyph)), {PointF(20, 40)}, 0),
              Ok);
    ASSERT_EQ(draw(raw, u"H", {PointF(20, 40)}, 0), Ok);
    EXPECT_TRUE(Pixels(*byChar.bitmap) == Pixels(*byGlyph.bitmap));
    EXPECT_FALSE(Pixels(*byChar.bitmap) == Pixels(*raw.bitmap));
}

TEST_F(DriverStringTest, MissingCharactersAndGlyphsDrawNotdef) {
    ASSERT_EQ(file->glyphIndex(0x0378), 0u); // unassigned code point
    Canvas notdef(100, 60);
    ASSERT_EQ(draw(notdef, std::u16string(1, u'\0'), {PointF(20, 40)}, 0), Ok);
    const Pixels expected(*notdef.bitmap);
    EXPECT_GT(inkCount(expected), 0);
    struct Case {
        char16_t unit;
        INT flags;
    };
    const Case cases[] = {
        {u'\u0378', DriverStringOptionsCmapLookup},
        {u'\xD800', DriverStringOptionsCmapLookup},         // lone surrogate
        {static_cast<char16_t>(file->glyphCount() + 5), 0}, // glyph index past the end
    };
    for (const Case& k : cases) {
        Canvas c(100, 60);
        ASSERT_EQ(draw(c, std::u16string(1, k.unit), {PointF(20, 40)}, k.flags), Ok);
        EXPECT_TRUE(Pixels(*c.bitmap) == expected) << static_cast<int>(k.unit);
    }
}

TEST_F(DriverStringTest, EachGlyphGoesToItsOwnPosition) {
    Canvas c(200, 80);
    ASSERT_EQ(draw(c, u"HH", {PointF(10, 30), PointF(150, 70)}), Ok);
    const Pixels p(*c.bitmap);
    const InkBox first = inkBox(p, 0, 99), second = inkBox(p, 100, 199);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.bottom, 29);
    EXPECT_EQ(second.bottom, 69);
    EXPECT_EQ(second.left - first.left, 140);
}

TEST_F(DriverStringTest, SmallGlyphsFarFromTheOriginAreDrawnToo) {
    // Glyph outlines are collected apart from the target; none may be lost
    // for lying far from where collecting starts.
    Canvas c(640, 40);
    const Font small(family.get(), 12.0f, FontStyleRegular, UnitPixel);
    std::vector<PointF> at;
    for (int i = 0; i < 10; ++i) {
        at.emplace_back(static_cast<REAL>(10 + i * 62), 30.0f);
    }
    ASSERT_EQ(draw(c, u"HHHHHHHHHH", at, DriverStringOptionsCmapLookup, kBlack, nullptr, &small),
              Ok);
    const Pixels p(*c.bitmap);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(inkBox(p, 10 + i * 62, 10 + i * 62 + 40).empty()) << "glyph " << i;
    }
}

TEST_F(DriverStringTest, RealizedAdvanceUsesTheFirstPositionAndTheFontsAdvances) {
    const double advance = file->advanceEm(file->glyphIndex(U'H')) * kEmD;
    Canvas c(120, 60);
    const std::vector<PointF> only{PointF(10, 40)};
    ASSERT_EQ(
        draw(c, u"HHH", only, DriverStringOptionsCmapLookup | DriverStringOptionsRealizedAdvance),
        Ok);
    writePng(c.bitmap->GetNativeBitmap(), "text-realized-advance");
    const Pixels p(*c.bitmap);
    const InkBox all = inkBox(p);
    EXPECT_EQ(all.bottom, 39);
    // Three H side by side: the ink spans two advances plus one H.
    const InkBox one = inkBox(p, 0, static_cast<int>(10 + advance) - 1);
    EXPECT_NEAR(all.right - one.right, 2.0 * advance, 1.0);
}

TEST_F(DriverStringTest, ClipIsHonoured) {
    Canvas c(100, 60);
    ASSERT_EQ(c.graphics->SetClip(Rect(0, 0, 30, 60)), Ok);
    ASSERT_EQ(draw(c, u"H", {PointF(20, 40)}), Ok);
    const Pixels p(*c.bitmap);
    EXPECT_GT(inkCount(p), 0);
    EXPECT_TRUE(inkBox(p, 30, 99).empty());
    // A mask clip (rotated rectangle) goes through the group path of the bracket.
    Canvas r(100, 60);
    GraphicsPath path;
    path.AddEllipse(0.0f, 0.0f, 30.0f, 60.0f);
    ASSERT_EQ(r.graphics->SetClip(&path), Ok);
    ASSERT_EQ(draw(r, u"H", {PointF(20, 40)}), Ok);
    const Pixels q(*r.bitmap);
    EXPECT_GT(inkCount(q), 0);
    EXPECT_TRUE(inkBox(q, 30, 99).empty());
}

TEST_F(DriverStringTest, WorldTransformScalesGlyphsAndPhysicalUnitsConvert) {
    Canvas plain(200, 120);
    ASSERT_EQ(draw(plain, u"H", {PointF(10, 50)}), Ok);
    const InkBox base = inkBox(Pixels(*plain.bitmap));

    Canvas scaled(200, 120);
    ASSERT_EQ(scaled.graphics->ScaleTransform(2.0f, 2.0f), Ok);
    ASSERT_EQ(draw(scaled, u"H", {PointF(10, 50)}), Ok);
    writePng(scaled.bitmap->GetNativeBitmap(), "text-world-scale-2");
    const InkBox twice = inkBox(Pixels(*scaled.bitmap));
    EXPECT_EQ(twice.bottom, 99); // baseline at device y = 100
    EXPECT_NEAR(twice.height(), 2 * base.height(), 1);
    EXPECT_NEAR(twice.width(), 2 * base.width(), 2);

    // 30 pt at 96 dpi is a 40-pixel em.
    Canvas points(200, 120);
    const Font pointFont(family.get(), kEm, FontStyleRegular, UnitPoint);
    ASSERT_EQ(draw(points, u"H", {PointF(10, 50)}, DriverStringOptionsCmapLookup, kBlack, nullptr,
                   &pointFont),
              Ok);
    const InkBox pt = inkBox(Pixels(*points.bitmap));
    EXPECT_NEAR(pt.height(), kCapHeightEm * 40.0, 1.0);
    // With page unit Point, a UnitPoint font is kEm world units: same pixels as
    // a UnitPixel font of kEm under a page scale of 96/72.
    Canvas pagePoints(200, 120);
    ASSERT_EQ(pagePoints.graphics->SetPageUnit(UnitPoint), Ok);
    ASSERT_EQ(draw(pagePoints, u"H", {PointF(7.5f, 37.5f)}, DriverStringOptionsCmapLookup, kBlack,
                   nullptr, &pointFont),
              Ok);
    const InkBox pagePt = inkBox(Pixels(*pagePoints.bitmap));
    EXPECT_EQ(pagePt.bottom, 49);
    EXPECT_NEAR(pagePt.height(), pt.height(), 1);
}

TEST_F(DriverStringTest, MatrixTransformsEachGlyphAboutItsOrigin) {
    Canvas plain(100, 100), turned(100, 100);
    ASSERT_EQ(draw(plain, u"H", {PointF(20, 40)}), Ok);
    const Matrix quarter(0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f); // (x, y) → (−y, x)
    ASSERT_EQ(draw(turned, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack, &quarter),
              Ok);
    writePng(turned.bitmap->GetNativeBitmap(), "text-matrix-quarter-turn");
    const InkBox a = inkBox(Pixels(*plain.bitmap)), b = inkBox(Pixels(*turned.bitmap));
    // Up becomes right, along the baseline becomes down, about (20, 40).
    EXPECT_NEAR(b.width(), a.height(), 1);
    EXPECT_NEAR(b.height(), a.width(), 1);
    EXPECT_NEAR(b.left, 20, 1);
    EXPECT_NEAR(b.top - 40, a.left - 20, 1);
}

TEST_F(DriverStringTest, GlyphsLandAlikeAtSizesShownFromTheGlyphCacheAndAsOutlines) {
    // Up to 256 device pixels per em hinted glyphs come from Cairo's glyph
    // cache, larger ones are filled as outlines: both follow the font.
    for (const REAL em : {200.0f, 300.0f}) {
        SCOPED_TRACE(em);
        const Font big(family.get(), em, FontStyleRegular, UnitPixel);
        const auto emD = static_cast<double>(em);
        const int baseline = static_cast<int>(em) + 10;
        Canvas c(static_cast<INT>(em), baseline + 10);
        ASSERT_EQ(draw(c, u"H", {PointF(10.0f, static_cast<REAL>(baseline))},
                       DriverStringOptionsCmapLookup, kBlack, nullptr, &big),
                  Ok);
        const InkBox box = inkBox(Pixels(*c.bitmap));
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(box.bottom, baseline - 1);
        EXPECT_NEAR(box.top, baseline - kCapHeightEm * emD, 1.0);
        EXPECT_NEAR(box.left, 10.0 + kHLeftBearingEm * emD, 1.0);
    }
}

TEST_F(DriverStringTest, SourceCopyPutsTheBrushColourUnderTheGlyph) {
    const Font mid(family.get(), 60.0f, FontStyleRegular, UnitPixel);
    Canvas c(100, 80);
    SolidBrush blue{Color(kBlue)};
    ASSERT_EQ(c.graphics->FillRectangle(&blue, 0, 0, 100, 80), Ok);
    ASSERT_EQ(c.graphics->SetCompositingMode(CompositingModeSourceCopy), Ok);
    constexpr ARGB kHalfRed = 0x80FF0000;
    ASSERT_EQ(
        draw(c, u"H", {PointF(20, 70)}, DriverStringOptionsCmapLookup, kHalfRed, nullptr, &mid),
        Ok);
    // The left stem of the H spans about 26 to 31 (left side bearing 0.098 em,
    // stem 0.09 em); rows well above the baseline are inside it.
    EXPECT_EQ(c.at(28, 60), kHalfRed);
    EXPECT_EQ(c.at(28, 75), kBlue); // below the baseline
    EXPECT_EQ(c.at(5, 60), kBlue);  // left of the glyph
}

TEST_F(DriverStringTest, BrushIsTheFillSource) {
    for (const ARGB color : {kRed, kBlue, static_cast<ARGB>(0xFF00FF00)}) {
        Canvas c(100, 60);
        ASSERT_EQ(draw(c, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, color), Ok);
        const Pixels p(*c.bitmap);
        int full = 0;
        for (ARGB px : p.argb) {
            full += px == color ? 1 : 0;
        }
        EXPECT_GT(full, 50) << std::hex << color; // the stems and the bar are solid
    }
    // Any brush of the layer: a texture paints text exactly as it paints a
    // fill under the same transform (two texels, red and blue, 8 px each).
    Bitmap tile(2, 1, PixelFormat32bppARGB);
    tile.SetPixel(0, 0, Color(kRed));
    tile.SetPixel(1, 0, Color(kBlue));
    TextureBrush texture(&tile);
    Canvas text(160, 100), fill(160, 100);
    for (Canvas* k : {&text, &fill}) {
        ASSERT_EQ(k->graphics->ScaleTransform(8.0f, 8.0f), Ok);
        k->graphics->SetInterpolationMode(InterpolationModeNearestNeighbor);
    }
    const Font small(family.get(), 10.0f, FontStyleRegular, UnitPixel);
    const std::u16string h = u"H";
    const PointF at(1.0f, 11.0f);
    ASSERT_EQ(text.graphics->DrawDriverString(reinterpret_cast<const UINT16*>(h.data()), 1, &small,
                                              &texture, &at, DriverStringOptionsCmapLookup,
                                              nullptr),
              Ok);
    ASSERT_EQ(fill.graphics->FillRectangle(&texture, 0.0f, 0.0f, 20.0f, 12.5f), Ok);
    writePng(text.bitmap->GetNativeBitmap(), "text-texture-brush");
    const Pixels t(*text.bitmap), f(*fill.bitmap);
    int red = 0, blue = 0;
    for (std::size_t i = 0; i < t.argb.size(); ++i) {
        if (t.argb[i] == kRed || t.argb[i] == kBlue) {
            EXPECT_EQ(t.argb[i], f.argb[i]) << i % 160 << "," << i / 160;
            (t.argb[i] == kRed ? red : blue) += 1;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

TEST_F(DriverStringTest, BoldIsHeavierAndItalicLeansRight) {
    Canvas regular(100, 60), bold(100, 60), italic(100, 60);
    const Font boldFont(family.get(), kEm, FontStyleBold, UnitPixel);
    const Font italicFont(family.get(), kEm, FontStyleItalic, UnitPixel);
    ASSERT_EQ(draw(regular, u"H", {PointF(20, 40)}), Ok);
    ASSERT_EQ(draw(bold, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack, nullptr,
                   &boldFont),
              Ok);
    ASSERT_EQ(draw(italic, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack, nullptr,
                   &italicFont),
              Ok);
    writePng(italic.bitmap->GetNativeBitmap(), "text-italic");
    const Pixels r(*regular.bitmap), b(*bold.bitmap), i(*italic.bitmap);
    EXPECT_GT(inkCount(b), inkCount(r) * 5 / 4);
    // Leftmost ink of the top and bottom rows of the glyph.
    const InkBox box = inkBox(i);
    auto leftmost = [&](int y) {
        for (int x = 0; x < i.width; ++x) {
            if (i.at(x, y) != kWhite) {
                return x;
            }
        }
        return i.width;
    };
    EXPECT_GE(leftmost(box.top) - leftmost(box.bottom), 3);
}

TEST_F(DriverStringTest, MissingBoldAndItalicFacesAreSynthesised) {
    const auto noItalic = familyWithout(MissingStyle::Italic);
    const auto noBold = familyWithout(MissingStyle::Bold);
    if (!noItalic && !noBold) {
        GTEST_SKIP() << "every installed family has bold and italic faces";
    }
    auto render = [&](const std::string& name, INT style) {
        const std::u16string wide(name.begin(), name.end());
        const FontFamily fam(wide.c_str());
        EXPECT_EQ(fam.GetLastStatus(), Ok) << name;
        const Font f(&fam, kEm, style, UnitPixel);
        EXPECT_EQ(f.GetLastStatus(), Ok) << name;
        auto c = std::make_unique<Canvas>(100, 60);
        EXPECT_EQ(
            draw(*c, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack, nullptr, &f),
            Ok);
        return Pixels(*c->bitmap);
    };
    if (noItalic) {
        SCOPED_TRACE(*noItalic);
        const Pixels upright = render(*noItalic, FontStyleRegular);
        const Pixels slanted = render(*noItalic, FontStyleItalic);
        // The shear keeps the baseline and moves the cap line right by tan 12° × cap.
        const InkBox a = inkBox(upright), b = inkBox(slanted);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(b.bottom, a.bottom);
        EXPECT_NEAR(b.top, a.top, 1);
        EXPECT_NEAR(b.right - a.right, 0.2126 * (a.bottom + 1 - a.top), 2.0);
    }
    if (noBold) {
        SCOPED_TRACE(*noBold);
        EXPECT_GT(inkCount(render(*noBold, FontStyleBold)),
                  inkCount(render(*noBold, FontStyleRegular)));
    }
}

TEST_F(DriverStringTest, LengthForms) {
    Canvas explicitLength(100, 60), terminated(100, 60), empty(100, 60);
    const std::u16string text = u"HH";
    const std::vector<PointF> at{PointF(10, 40), PointF(50, 40)};
    SolidBrush black{Color(kBlack)};
    auto drawLength = [&](Canvas& c, INT length) {
        return c.graphics->DrawDriverString(reinterpret_cast<const UINT16*>(text.c_str()), length,
                                            font.get(), &black, at.data(),
                                            DriverStringOptionsCmapLookup, nullptr);
    };
    ASSERT_EQ(drawLength(explicitLength, 2), Ok);
    ASSERT_EQ(drawLength(terminated, -1), Ok);
    ASSERT_EQ(drawLength(empty, 0), Ok);
    EXPECT_TRUE(Pixels(*explicitLength.bitmap) == Pixels(*terminated.bitmap));
    EXPECT_EQ(inkCount(Pixels(*empty.bitmap)), 0);
}

TEST_F(DriverStringTest, BadArgumentsAreRefusedAndDrawNothing) {
    Canvas c(100, 60);
    GpGraphics* g = c.graphics->GetNativeGraphics();
    GpFont* f = font->GetNativeFont();
    SolidBrush black{Color(kBlack)};
    GpBrush* b = black.GetNativeBrush();
    const UINT16 text[] = {u'H', 0};
    const PointF at[] = {PointF(20, 40)};
    const REAL nan = std::numeric_limits<REAL>::quiet_NaN();
    const UINT16 two[] = {u'H', u'H', 0};
    const PointF secondNaN[] = {PointF(20, 40), PointF(nan, 40)};
    struct Case {
        const char* what;
        GpGraphics* g;
        const UINT16* text;
        INT length;
        GpFont* font;
        GpBrush* brush;
        const PointF* at;
        INT flags;
        Status expected;
    };
    constexpr INT kCmap = DriverStringOptionsCmapLookup;
    constexpr INT kRealized = DriverStringOptionsCmapLookup | DriverStringOptionsRealizedAdvance;
    const Case cases[] = {
        {"graphics", nullptr, text, 1, f, b, at, kCmap, InvalidParameter},
        {"text", g, nullptr, 1, f, b, at, kCmap, InvalidParameter},
        {"font", g, text, 1, nullptr, b, at, kCmap, InvalidParameter},
        {"brush", g, text, 1, f, nullptr, at, kCmap, InvalidParameter},
        {"positions", g, text, 1, f, b, nullptr, kCmap, InvalidParameter},
        {"length", g, text, -2, f, b, at, kCmap, InvalidParameter},
        {"flags", g, text, 1, f, b, at, 16, InvalidParameter},
        {"NaN position", g, two, 2, f, b, secondNaN, kCmap, InvalidParameter},
        // Only the first position is read with RealizedAdvance: this one draws.
        {"NaN unread", g, two, 2, f, b, secondNaN, kRealized, Ok},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(
            GdipDrawDriverString(k.g, k.text, k.length, k.font, k.brush, k.at, k.flags, nullptr),
            k.expected)
            << k.what;
    }
    // A bitmap locked for pixel access cannot be drawn on.
    Canvas locked(100, 60);
    BitmapData data{};
    const Rect all(0, 0, 100, 60);
    ASSERT_EQ(locked.bitmap->LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(draw(locked, u"H", {PointF(20, 40)}), WrongState);
    ASSERT_EQ(locked.bitmap->UnlockBits(&data), Ok);
    EXPECT_EQ(inkCount(Pixels(*locked.bitmap)), 0);

    const InkBox box = inkBox(Pixels(*c.bitmap)); // only the last case drew
    EXPECT_FALSE(box.empty());
    EXPECT_LT(box.left, 30);
}

TEST_F(DriverStringTest, ExtremeSizesAndTransformsDrawNothingAndLeaveTheGraphicsUsable) {
    Canvas c(100, 60);
    const Font huge(family.get(), 1e30f, FontStyleRegular, UnitPixel);
    ASSERT_EQ(huge.GetLastStatus(), Ok);
    EXPECT_EQ(
        draw(c, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack, nullptr, &huge), Ok);
    const Font tiny(family.get(), 1e-30f, FontStyleRegular, UnitPixel);
    EXPECT_EQ(
        draw(c, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack, nullptr, &tiny), Ok);
    const Matrix flat(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(draw(c, u"H", {PointF(20, 40)}, DriverStringOptionsCmapLookup, kBlack, &flat), Ok);
    EXPECT_EQ(draw(c, u"H", {PointF(3e9f, 40)}), Ok);
    EXPECT_LE(inkCount(Pixels(*c.bitmap)), 4);
    // The Graphics still draws.
    Canvas fresh(100, 60);
    ASSERT_EQ(draw(c, u"H", {PointF(20, 40)}), Ok);
    ASSERT_EQ(draw(fresh, u"H", {PointF(20, 40)}), Ok);
    EXPECT_TRUE(Pixels(*c.bitmap) == Pixels(*fresh.bitmap));
}

TEST_F(DriverStringTest, ThreadsDrawWithOneFontAtOnce) {
    Canvas reference(100, 60);
    ASSERT_EQ(draw(reference, u"Hg", {PointF(10, 40), PointF(40, 40)}), Ok);
    const Pixels expected(*reference.bitmap);
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<Canvas>> canvases;
    for (int i = 0; i < kThreads; ++i) {
        canvases.push_back(std::make_unique<Canvas>(100, 60));
    }
    // One Font object per thread (objects are single-threaded); one family.
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const Font own(family.get(), kEm, FontStyleRegular, UnitPixel);
            Canvas& mine = *canvases[static_cast<std::size_t>(i)];
            for (int n = 0; n < 20; ++n) {
                mine.graphics->Clear(Color(kWhite));
                draw(mine, u"Hg", {PointF(10, 40), PointF(40, 40)}, DriverStringOptionsCmapLookup,
                     kBlack, nullptr, &own);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const auto& canvas : canvases) {
        EXPECT_TRUE(Pixels(*canvas->bitmap) == expected);
    }
}

TEST_F(DriverStringTest, GlyphsBeyondTheRasterisersRangeDrawTheirVisiblePart) {
    // An 'H' far larger than the font backend's pixel sizes (32,768 per em),
    // its outline far beyond the rasteriser's range, seen through a 64 × 48
    // surface. Window "stem": (32, 24) lies 0.04 em inside the left stem
    // (0.0986 em wide) and 0.3 em above the baseline: all ink. Window
    // "corner": the stem's lower left corner at (32, 24); the outlines are
    // exact to about 2^-22 em (taken at up to 32,768 pixels per em, scaled
    // up), so the edges lie within a pixel of there up to a million pixels
    // per em. Origins then lie up to 10 million pixels off the surface.
    // Window "counter": (32, 24) in the upper counter between the stems
    // (0.376 em across, 0.58 em up, 0.15 em from any edge): no ink. The
    // "turned" windows turn the glyph by 30 degrees, so that its edges are
    // oblique. Each scene is drawn once at its size and once a thousandth
    // of it under a world transform that scales by a thousand.
    struct Window {
        const char* name;
        double emX, emY; // glyph point (ems, y up) placed at (32, 24)
        bool corner;
        double degrees;
    };
    const Window windows[] = {{"stem", kHLeftBearingEm + 0.04, 0.3, false, 0.0},
                              {"corner", kHLeftBearingEm, 0.0, true, 0.0},
                              {"counter", 0.376, 0.58, false, 0.0},
                              {"turned stem", kHLeftBearingEm + 0.04, 0.3, false, 30.0},
                              {"turned counter", 0.376, 0.58, false, 30.0}};
    for (const REAL em : {98304.0f, 1e6f, 1e8f}) {
        for (const TextRenderingHint hint :
             {TextRenderingHintSingleBitPerPixel, TextRenderingHintAntiAlias}) {
            for (const Window& w : windows) {
                for (const double zoom : {1.0, 1000.0}) {
                    if (w.corner && em > 1e6f) {
                        continue;
                    }
                    const std::string name = std::string(w.name) + " em " + std::to_string(em) +
                                             " hint " + std::to_string(static_cast<int>(hint)) +
                                             " zoom " + std::to_string(zoom);
                    const Font huge(family.get(), static_cast<REAL>(static_cast<double>(em) / zoom),
                                    FontStyleRegular, UnitPixel);
                    ASSERT_EQ(huge.GetLastStatus(), Ok);
                    Canvas c(64, 48);
                    ASSERT_EQ(c.graphics->SetTextRenderingHint(hint), Ok);
                    ASSERT_EQ(c.graphics->ScaleTransform(static_cast<REAL>(zoom),
                                                         static_cast<REAL>(zoom)),
                              Ok);
                    // The glyph point's offset from the origin (y down), turned.
                    const double emD = em;
                    const double qx = w.emX * emD, qy = -w.emY * emD;
                    const double cosA = std::cos(w.degrees * M_PI / 180.0);
                    const double sinA = std::sin(w.degrees * M_PI / 180.0);
                    const PointF at(static_cast<REAL>((32.0 - (qx * cosA - qy * sinA)) / zoom),
                                    static_cast<REAL>((24.0 - (qx * sinA + qy * cosA)) / zoom));
                    Matrix turn;
                    turn.Rotate(static_cast<REAL>(w.degrees));
                    ASSERT_EQ(
                        draw(c, u"H", {at}, DriverStringOptionsCmapLookup, kBlack, &turn, &huge),
                        Ok)
                        << name;
                    const Pixels px(*c.bitmap);
                    int wrong = 0;
                    for (int y = 0; y < 48; ++y) {
                        for (int x = 0; x < 64; ++x) {
                            const ARGB p = px.at(x, y);
                            if (!w.corner) {
                                const bool ink =
                                    std::string(w.name).find("stem") != std::string::npos;
                                wrong += p != (ink ? kBlack : kWhite) ? 1 : 0;
                            } else if (x <= 30 || y >= 25) {
                                wrong += p != kWhite ? 1 : 0;
                            } else if (x >= 33 && y <= 22) {
                                wrong += p != kBlack ? 1 : 0;
                            }
                        }
                    }
                    EXPECT_EQ(wrong, 0) << name;
                    if (wrong != 0) {
                        writePng(c.bitmap->GetNativeBitmap(), "huge-glyph-" + std::string(w.name));
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace PlatformTests
