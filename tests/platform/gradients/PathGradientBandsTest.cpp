// Path gradient fills taller than one band of device rows (a band image holds
// about 256 KiB): painted band by band, they must give exactly the pixels
// that the same fill gives when it is painted through clip strips, each small
// enough for one image. Strip edges (every 64 rows) and band edges (about
// every 108 rows for a 600-pixel-wide brush) do not coincide, so a row
// painted twice, skipped or rendered for the wrong band shows as a
// difference; semi-transparent colours make a row painted twice visible.

#include "RampCheck.h"

#include <vector>

namespace PlatformTests {
namespace {

constexpr INT kW = 640, kH = 960;
// Rows per strip of the reference: 640 × 64 pixels of ARGB32 are 160 KiB.
constexpr INT kStripRows = 64;
// The boundary: an ellipse 600 × 900 device pixels.
constexpr REAL kLeft = 20.0f, kTop = 30.0f, kWidth = 600.0f, kHeight = 900.0f;
const PointF kCentre(250.0f, 400.0f);
constexpr ARGB kCentreColour = 0xC0203040; // semi-transparent at the centre
constexpr ARGB kEdgeColour = 0x80F08010;

// Premultiplied pixels of a bitmap, compared as a whole.
std::vector<ARGB> premultipliedPixels(Bitmap& bitmap) {
    const INT w = static_cast<INT>(bitmap.GetWidth()), h = static_cast<INT>(bitmap.GetHeight());
    std::vector<ARGB> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    BitmapData data{};
    const Rect all(0, 0, w, h);
    if (bitmap.LockBits(&all, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok) {
        ADD_FAILURE() << "LockBits failed";
        return out;
    }
    for (INT y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const ARGB*>(static_cast<const BYTE*>(data.Scan0) +
                                                        static_cast<ptrdiff_t>(y) * data.Stride);
        std::copy(row, row + w, out.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    bitmap.UnlockBits(&data);
    return out;
}

// Rows of the first and last difference, and how many pixels differ.
struct Difference {
    int count = 0;
    INT firstRow = -1, lastRow = -1;
};
Difference compare(const std::vector<ARGB>& a, const std::vector<ARGB>& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            const INT row = static_cast<INT>(i / kW);
            d.firstRow = d.count == 0 ? row : d.firstRow;
            d.lastRow = row;
            ++d.count;
        }
    }
    return d;
}

class PathGradientBandsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Wrappers are made once the library has started.
        boundary = std::make_unique<GraphicsPath>();
        boundary->AddEllipse(kLeft, kTop, kWidth, kHeight);
        brush = std::make_unique<PathGradientBrush>(boundary.get());
        ASSERT_EQ(brush->GetLastStatus(), Ok);
        Color edge(kEdgeColour);
        INT one = 1;
        ASSERT_EQ(brush->SetSurroundColors(&edge, &one), Ok);
        ASSERT_EQ(brush->SetCenterColor(Color(kCentreColour)), Ok);
        ASSERT_EQ(brush->SetCenterPoint(kCentre), Ok);
    }
    void TearDown() override {
        brush.reset();
        boundary.reset();
        PlatformTest::TearDown();
    }

    // draw(graphics) painted once, and painted strip by strip through clips
    // intersected with baseClip (or the whole canvas): the pixels of both.
    template <class Draw>
    std::pair<std::vector<ARGB>, std::vector<ARGB>>
    paintedWholeAndInStrips(const std::string& name, SmoothingMode smoothing,
                            CompositingMode compositing, const GraphicsPath* baseClip,
                            Draw&& draw) {
        Canvas whole(kW, kH), strips(kW, kH);
        for (Canvas* c : {&whole, &strips}) {
            c->graphics->SetSmoothingMode(smoothing);
            c->graphics->SetCompositingMode(compositing);
            if (baseClip != nullptr) {
                c->graphics->SetClip(baseClip);
            }
        }
        EXPECT_EQ(draw(*whole.graphics), Ok) << name;
        for (INT y = 0; y < kH; y += kStripRows) {
            if (baseClip != nullptr) {
                strips.graphics->SetClip(baseClip);
            } else {
                strips.graphics->ResetClip();
            }
            strips.graphics->SetClip(Rect(0, y, kW, kStripRows), CombineModeIntersect);
            EXPECT_EQ(draw(*strips.graphics), Ok) << name;
        }
        writePng(whole.bitmap->GetNativeBitmap(), "path_bands_" + name);
        return {premultipliedPixels(*whole.bitmap), premultipliedPixels(*strips.bitmap)};
    }

    std::unique_ptr<GraphicsPath> boundary;
    std::unique_ptr<PathGradientBrush> brush;
};

TEST_F(PathGradientBandsTest, FillsPaintTheSamePixelsAsStripsOfOneImageEach) {
    GraphicsPath clipEllipse;
    clipEllipse.AddEllipse(60.0f, 100.0f, 500.0f, 700.0f); // a mask clip: drawn in a group
    Region region(RectF(0.0f, 200.0f, 400.0f, 600.0f));
    struct Case {
        const char* name;
        enum { Path, Rectangle, Region } fill;
        SmoothingMode smoothing;
        CompositingMode compositing;
        const GraphicsPath* clip;
    };
    const Case cases[] = {
        {"path_aliased", Case::Path, SmoothingModeNone, CompositingModeSourceOver, nullptr},
        {"path_antialiased", Case::Path, SmoothingModeAntiAlias, CompositingModeSourceOver,
         nullptr},
        // Source copy replaces what the fill covers: a band whose operation
        // reached past its own rows would clear pixels of its neighbours.
        {"rectangle_copy_antialiased", Case::Rectangle, SmoothingModeAntiAlias,
         CompositingModeSourceCopy, nullptr},
        {"rectangle_mask_clip", Case::Rectangle, SmoothingModeAntiAlias, CompositingModeSourceOver,
         &clipEllipse},
        {"region_aliased", Case::Region, SmoothingModeNone, CompositingModeSourceOver, nullptr},
        {"region_antialiased_copy", Case::Region, SmoothingModeAntiAlias, CompositingModeSourceCopy,
         nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto [whole, strips] =
            paintedWholeAndInStrips(k.name, k.smoothing, k.compositing, k.clip, [&](Graphics& g) {
                switch (k.fill) {
                case Case::Path:
                    return g.FillPath(brush.get(), boundary.get());
                case Case::Rectangle:
                    return g.FillRectangle(brush.get(), 0.0f, 0.0f, static_cast<REAL>(kW),
                                           static_cast<REAL>(kH));
                case Case::Region:
                    return g.FillRegion(brush.get(), &region);
                }
                return GenericError;
            });
        const Difference d = compare(whole, strips);
        EXPECT_EQ(d.count, 0) << "rows " << d.firstRow << " to " << d.lastRow;
    }
}

TEST_F(PathGradientBandsTest, ABandedFillPaintsTheWholeBoundaryOnce) {
    // The geometry of the banded fill itself: the centre takes the centre
    // colour, a point outside the boundary stays white, and the painted area
    // is the ellipse's.
    Canvas c(kW, kH);
    ASSERT_EQ(c.graphics->FillRectangle(brush.get(), 0.0f, 0.0f, static_cast<REAL>(kW),
                                        static_cast<REAL>(kH)),
              Ok);
    const std::vector<ARGB> pixels = premultipliedPixels(*c.bitmap);
    const auto at = [&](INT x, INT y) { return pixels[static_cast<size_t>(y * kW + x)]; };
    // Premultiplied white under the colour: c·a + 255·(1 − a) per channel.
    const auto over = [](ARGB colour) {
        const double a = alphaOf(colour) / 255.0;
        ARGB out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const double v = ((colour >> shift) & 0xFF) * a + 255.0 * (1.0 - a);
            out |= static_cast<ARGB>(std::lround(v)) << shift;
        }
        return out;
    };
    EXPECT_LE(channelDistance(at(250, 400), over(kCentreColour)), 2);
    EXPECT_LE(channelDistance(at(320, 33), over(kEdgeColour)), 8) << "near the top of the boundary";
    EXPECT_LE(channelDistance(at(320, 926), over(kEdgeColour)), 8) << "near its bottom";
    EXPECT_EQ(at(25, 40), kWhite) << "outside the boundary";
    EXPECT_EQ(at(320, 935), kWhite) << "below the boundary";
    int painted = 0;
    for (const ARGB p : pixels) {
        painted += p != kWhite ? 1 : 0;
    }
    const double area = 3.14159265358979 * 300.0 * 450.0;
    EXPECT_NEAR(painted, area, 0.005 * area);
}

TEST_F(PathGradientBandsTest, DriverStringTextPaintsTheSamePixelsAsStrips) {
    FontFamily family(u"DejaVu Sans");
    ASSERT_EQ(family.GetLastStatus(), Ok) << "fonts-dejavu-core must be installed";
    struct Case {
        const char* name;
        REAL em; // pixels
        TextRenderingHint hint;
    };
    const Case cases[] = {
        // Grid-fitted glyphs of up to 256 pixels per em come from Cairo's
        // glyph cache; larger or unhinted ones are filled as outlines.
        {"cached_aliased", 240.0f, TextRenderingHintSingleBitPerPixelGridFit},
        {"cached_antialiased", 240.0f, TextRenderingHintAntiAliasGridFit},
        {"outlines_aliased", 420.0f, TextRenderingHintSingleBitPerPixel},
        {"outlines_antialiased", 420.0f, TextRenderingHintAntiAlias},
    };
    const std::u16string text = u"HOB";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Font font(&family, k.em, FontStyleRegular, UnitPixel);
        ASSERT_EQ(font.GetLastStatus(), Ok);
        // Glyph origins on the baseline, one line at 2/3 of the canvas: the
        // glyphs span several bands.
        std::vector<PointF> origins;
        for (size_t i = 0; i < text.size(); ++i) {
            origins.emplace_back(10.0f + static_cast<REAL>(i) * k.em * 0.7f, 640.0f);
        }
        const auto [whole, strips] = paintedWholeAndInStrips(
            std::string("text_") + k.name, SmoothingModeAntiAlias, CompositingModeSourceOver,
            nullptr, [&](Graphics& g) {
                g.SetTextRenderingHint(k.hint);
                return g.DrawDriverString(reinterpret_cast<const UINT16*>(text.data()),
                                          static_cast<INT>(text.size()), &font, brush.get(),
                                          origins.data(), DriverStringOptionsCmapLookup, nullptr);
            });
        const Difference d = compare(whole, strips);
        EXPECT_EQ(d.count, 0) << "rows " << d.firstRow << " to " << d.lastRow;
        int inked = 0;
        for (const ARGB p : whole) {
            inked += p != kWhite ? 1 : 0;
        }
        EXPECT_GT(inked, 10000) << "the glyphs are painted";
    }
}

} // namespace
} // namespace PlatformTests
