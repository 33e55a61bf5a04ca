// GlyphCoverageCache: kept glyph coverage draws what the outline's fill
// draws, the same bytes whether it is found or rasterised, and leaves to the
// path route what it cannot draw.

#include "PlatformTestSupport.h"

#include "platform/GlyphCoverageCache.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace PlatformTests {
namespace {

// A disc with a diamond cut out of it, in world units relative to the glyph
// origin on the baseline (y down): curves, lines, and two contours that only
// an even-odd fill tells apart from one.
bool writeGlyph(GraphicsPath& path, REAL grow = 1.0f, REAL dx = 0.0f, REAL dy = 0.0f) {
    auto p = [&](REAL x, REAL y) { return PointF(x * grow + dx, y * grow + dy); };
    path.StartFigure();
    path.AddBezier(p(0, -5), p(0, -8), p(3, -10), p(5, -10));
    path.AddBezier(p(5, -10), p(8, -10), p(10, -8), p(10, -5));
    path.AddBezier(p(10, -5), p(10, -2), p(8, 0), p(5, 0));
    path.AddBezier(p(5, 0), p(2, 0), p(0, -2), p(0, -5));
    path.CloseFigure();
    path.StartFigure();
    const PointF diamond[] = {p(2.5f, -5), p(5, -7.5f), p(7.5f, -5), p(5, -2.5f)};
    for (int i = 0; i < 3; ++i) {
        path.AddLine(diamond[i].X, diamond[i].Y, diamond[i + 1].X, diamond[i + 1].Y);
    }
    path.CloseFigure();
    return true;
}

GlyphCoverageKey keyOf(std::uint64_t id) {
    GlyphCoverageKey key;
    key.words[0] = id;
    return key;
}

struct Origin {
    REAL x, y;
};

constexpr INT kW = 90;
constexpr INT kH = 50;

class GlyphCoverageTest : public PlatformTest {
protected:
    static std::unique_ptr<Canvas> smoothCanvas(PixelFormat format) {
        auto c = std::make_unique<Canvas>(kW, kH, format);
        c->graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        return c;
    }

    static Status fill(GlyphCoverageCache& cache, Canvas& c, Origin at, ARGB color = kBlack,
                       REAL grow = 1.0f, std::uint64_t id = 1) {
        SolidBrush brush{Color(color)};
        return cache.fill(*c.graphics, brush, keyOf(id), at.x, at.y,
                          [grow](GraphicsPath& path) { return writeGlyph(path, grow); });
    }
};

TEST_F(GlyphCoverageTest, AFoundGlyphDrawsTheBytesOfARasterisedOne) {
    // Origins at three phases (whole, quarter and half, arbitrary); a second
    // occurrence a whole number of pixels away finds the first one's coverage.
    const Origin origins[] = {{10.0f, 20.0f}, {10.25f, 20.5f}, {10.7f, 20.3f}};
    const PixelFormat formats[] = {PixelFormat32bppRGB, PixelFormat32bppPARGB,
                                   PixelFormat32bppARGB};
    constexpr INT kStepX = 40;
    constexpr INT kStepY = 7;
    for (const PixelFormat format : formats) {
        for (const Origin o : origins) {
            SCOPED_TRACE(testing::Message()
                         << "format " << format << ", origin " << o.x << ", " << o.y);
            const Origin second{o.x + kStepX, o.y + kStepY};
            GlyphCoverageCache cache;
            auto both = smoothCanvas(format);
            ASSERT_EQ(fill(cache, *both, o), Ok);
            ASSERT_EQ(fill(cache, *both, second), Ok);
            EXPECT_EQ(cache.misses(), 1u);
            EXPECT_EQ(cache.hits(), 1u);

            GlyphCoverageCache fresh;
            auto alone = smoothCanvas(format);
            ASSERT_EQ(fill(fresh, *alone, second), Ok);
            EXPECT_EQ(fresh.hits(), 0u);

            // A cache too small for two glyphs starts afresh when another
            // glyph comes between the two occurrences.
            GlyphCoverageCache tiny(1);
            auto starved = smoothCanvas(format);
            auto elsewhere = smoothCanvas(format);
            ASSERT_EQ(fill(tiny, *starved, o), Ok);
            ASSERT_EQ(fill(tiny, *elsewhere, o, kBlack, 1.0f, 2), Ok);
            ASSERT_EQ(fill(tiny, *starved, second), Ok);
            EXPECT_EQ(tiny.hits(), 0u);
            EXPECT_EQ(tiny.misses(), 3u);

            int inked = 0;
            for (INT y = kStepY; y < kH; ++y) {
                for (INT x = kStepX; x < kW; ++x) {
                    const ARGB expected = alone->at(x, y);
                    inked += expected != kWhite ? 1 : 0;
                    ASSERT_EQ(both->at(x, y), expected) << x << ", " << y;
                    ASSERT_EQ(both->at(x - kStepX, y - kStepY), expected) << x << ", " << y;
                    ASSERT_EQ(starved->at(x, y), expected) << x << ", " << y;
                }
            }
            EXPECT_GT(inked, 40);
        }
    }
}

TEST_F(GlyphCoverageTest, CoverageIsTheAntiAliasedFillOfTheOutline) {
    // At a whole-pixel origin the quantised phase is exact: every pixel is
    // the path fill's, up to the rounding of one blend.
    for (const PixelFormat format : {PixelFormat32bppRGB, PixelFormat32bppPARGB}) {
        SCOPED_TRACE(format);
        const Origin o{20.0f, 30.0f};
        const REAL grow = 2.0f;
        GlyphCoverageCache cache;
        auto kept = smoothCanvas(format);
        ASSERT_EQ(fill(cache, *kept, o, kBlue, grow), Ok);

        auto filled = smoothCanvas(format);
        GraphicsPath path(FillModeAlternate);
        writeGlyph(path, grow, o.x, o.y);
        SolidBrush brush{Color(kBlue)};
        ASSERT_EQ(filled->graphics->FillPath(&brush, &path), Ok);

        int partial = 0;
        for (INT y = 0; y < kH; ++y) {
            for (INT x = 0; x < kW; ++x) {
                const ARGB a = kept->at(x, y);
                const ARGB b = filled->at(x, y);
                for (int shiftBits = 0; shiftBits < 32; shiftBits += 8) {
                    const int ca = static_cast<int>((a >> shiftBits) & 0xFFu);
                    const int cb = static_cast<int>((b >> shiftBits) & 0xFFu);
                    ASSERT_LE(std::abs(ca - cb), 1) << x << ", " << y;
                }
                partial += (b != kWhite && b != kBlue) ? 1 : 0;
            }
        }
        EXPECT_GT(partial, 20); // the edges are anti-aliased
        // The diamond (even-odd) is white; the disc around it blue.
        EXPECT_EQ(kept->at(30, 20), kWhite);
        EXPECT_EQ(kept->at(21, 20), kBlue);
        EXPECT_EQ(kept->at(39, 20), kBlue);
        // Nothing outside the outline's box.
        EXPECT_EQ(kept->at(18, 20), kWhite);
        EXPECT_EQ(kept->at(42, 20), kWhite);
        EXPECT_EQ(kept->at(30, 8), kWhite);
        EXPECT_EQ(kept->at(30, 32), kWhite);
    }
}

TEST_F(GlyphCoverageTest, ARectangleClipKeepsThePixelsOutsideIt) {
    const Origin o{20.25f, 30.0f};
    const REAL grow = 2.0f;
    GlyphCoverageCache cache;
    auto whole = smoothCanvas(PixelFormat32bppRGB);
    ASSERT_EQ(fill(cache, *whole, o, kRed, grow), Ok);

    // Pixel centres are at whole coordinates: the clip [25, 29.5) × [12, 25)
    // holds columns 25 to 29 and rows 12 to 24, and cuts the glyph on all
    // four sides.
    auto clipped = smoothCanvas(PixelFormat32bppRGB);
    ASSERT_EQ(clipped->graphics->SetClip(RectF(25.0f, 12.0f, 4.5f, 13.0f)), Ok);
    SolidBrush brush{Color(kRed)};
    ASSERT_TRUE(GlyphCoverageCache::canFill(*clipped->graphics, brush));
    ASSERT_EQ(fill(cache, *clipped, o, kRed, grow), Ok);
    EXPECT_EQ(cache.hits(), 1u);

    for (INT y = 0; y < kH; ++y) {
        for (INT x = 0; x < kW; ++x) {
            const bool inside = x >= 25 && x <= 29 && y >= 12 && y <= 24;
            ASSERT_EQ(clipped->at(x, y), inside ? whole->at(x, y) : kWhite) << x << ", " << y;
        }
    }
    EXPECT_EQ(clipped->at(26, 13), kRed);
    // Ink of the whole glyph just outside each side of the clip.
    for (const auto& [x, y] :
         {std::pair{24, 20}, std::pair{30, 13}, std::pair{27, 11}, std::pair{26, 26}}) {
        EXPECT_NE(whole->at(x, y), kWhite) << x << ", " << y;
        EXPECT_EQ(clipped->at(x, y), kWhite) << x << ", " << y;
    }
}

TEST_F(GlyphCoverageTest, ARectangleClipSelectsThePixelsCairosClipSelects) {
    // Edges on whole coordinates, on pixel centres (x.5 in GDI+ device
    // space is a pixel edge in Cairo's) and just either side of them.
    const RectF clips[] = {
        {10.0f, 10.0f, 20.0f, 20.0f},    {10.5f, 10.5f, 20.0f, 20.0f},
        {10.49f, 9.51f, 20.02f, 19.98f}, {10.51f, 9.49f, 19.98f, 20.02f},
        {10.25f, 12.75f, 33.5f, 0.5f},   {-5.0f, -5.0f, 30.25f, 30.75f},
    };
    // A square glyph over the whole canvas: without smoothing it covers
    // every pixel fully, so the clip alone decides which pixels change.
    auto square = [](GraphicsPath& path) {
        path.StartFigure();
        path.AddLine(-1.0f, -1.0f, static_cast<REAL>(kW) + 1.0f, -1.0f);
        path.AddLine(static_cast<REAL>(kW) + 1.0f, -1.0f, static_cast<REAL>(kW) + 1.0f,
                     static_cast<REAL>(kH) + 1.0f);
        path.AddLine(static_cast<REAL>(kW) + 1.0f, static_cast<REAL>(kH) + 1.0f, -1.0f,
                     static_cast<REAL>(kH) + 1.0f);
        path.CloseFigure();
        return true;
    };
    for (const RectF& clip : clips) {
        SCOPED_TRACE(testing::Message()
                     << clip.X << ", " << clip.Y << ", " << clip.Width << " x " << clip.Height);
        Canvas kept(kW, kH, PixelFormat32bppRGB);
        Canvas filled(kW, kH, PixelFormat32bppRGB);
        SolidBrush brush{Color(kBlue)};
        for (Canvas* c : {&kept, &filled}) {
            ASSERT_EQ(c->graphics->SetClip(clip), Ok);
        }
        GlyphCoverageCache cache;
        ASSERT_EQ(cache.fill(*kept.graphics, brush, keyOf(7), 0.0f, 0.0f, square), Ok);
        ASSERT_EQ(filled.graphics->FillRectangle(&brush, 0.0f, 0.0f, static_cast<REAL>(kW),
                                                 static_cast<REAL>(kH)),
                  Ok);
        int changed = 0;
        for (INT y = 0; y < kH; ++y) {
            for (INT x = 0; x < kW; ++x) {
                ASSERT_EQ(kept.at(x, y), filled.at(x, y)) << x << ", " << y;
                changed += filled.at(x, y) == kBlue ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 0);
    }
}

TEST_F(GlyphCoverageTest, WhatItCannotDrawIsLeftUntouched) {
    struct Case {
        const char* name;
        ARGB color;
        bool ellipseClip;
        REAL grow;
    };
    const Case cases[] = {
        {"translucent brush", 0x80000000u, false, 1.0f},
        {"clip that is no rectangle", kBlack, true, 1.0f},
        {"glyph larger than the kept side", kBlack, false, 30.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GlyphCoverageCache cache;
        auto c = smoothCanvas(PixelFormat32bppRGB);
        if (k.ellipseClip) {
            GraphicsPath clip;
            clip.AddEllipse(0.0f, 0.0f, 80.0f, 40.0f);
            ASSERT_EQ(c->graphics->SetClip(&clip), Ok);
        }
        EXPECT_EQ(fill(cache, *c, {10.0f, 40.0f}, k.color, k.grow), NotImplemented);
        EXPECT_EQ(countPixels(c->bitmap->GetNativeBitmap(), kWhite), kW * kH);
    }
}

TEST_F(GlyphCoverageTest, KeysMatricesAndPhasesKeepTheirOwnCoverage) {
    GlyphCoverageCache cache;
    auto c = smoothCanvas(PixelFormat32bppRGB);
    ASSERT_EQ(fill(cache, *c, {10.0f, 20.0f}), Ok);
    ASSERT_EQ(fill(cache, *c, {10.5f, 20.0f}), Ok);                  // another phase
    ASSERT_EQ(fill(cache, *c, {30.0f, 20.0f}, kBlack, 2.0f, 2), Ok); // another key
    ASSERT_EQ(c->graphics->ScaleTransform(1.5f, 1.5f), Ok);
    ASSERT_EQ(fill(cache, *c, {40.0f, 20.0f}), Ok); // another matrix
    EXPECT_EQ(cache.misses(), 4u);
    EXPECT_EQ(cache.hits(), 0u);
}

} // namespace
} // namespace PlatformTests
