// Where glyphs land and how big raster pages are, as Poppler's Cairo output
// decides them: the replay's placement rules on their own.
#include "GlyphPlacement.h"
#include "GlyphOutlinePath.h"
#include "PagePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace PdfRender {
namespace {

// With n the whole device pixel nearest to x * pixels + 0.5, LikePaths gives (n - 0.5) / pixels
// and PixelCorner gives n / pixels. For x = 10.0 at 3.125 the device position is 31.75, so n is 32
// and the results are 10.08 and 10.24.
struct SnapCase {
    double x;      // surface units
    double pixels; // device pixels per surface unit
    GlyphOriginConvention convention;
    double snapped; // surface units
};

TEST(GlyphPlacement, OriginsMoveToTheWholePixelCairoChooses) {
    using enum GlyphOriginConvention;
    // Surface x lies at device pixel x * pixels + 0.5 (pixel edges on whole
    // numbers); the glyph must land on the nearest whole one.
    const SnapCase cases[] = {
        {10.2, 1.0, LikePaths, 10.5},   // device 10.7 -> 11, drawn like a path at 10.5
        {10.2, 1.0, PixelCorner, 11.0}, // the same pixel, given as its corner
        {9.9, 1.0, LikePaths, 9.5},     // device 10.4 -> 10
        {9.9, 1.0, PixelCorner, 10.0},
        {10.0, 1.0, LikePaths, 10.5},           // device 10.5: halves go up
        {10.0, 3.125, LikePaths, 31.5 / 3.125}, // 300 dpi: device 31.75 -> 32
        {10.0, 3.125, PixelCorner, 32.0 / 3.125},
        // 72 dpi: 100.5 device pixels, reached through float-noisy maps.
        {(100.5 - 0.5) / 0.75, 0.75, PixelCorner, 101.0 / 0.75},
    };
    for (const SnapCase& c : cases) {
        // The same value and scale go in for both axes, so a rule applied to x alone shows up in
        // y.
        double x = c.x;
        double y = c.x;
        snapGlyphOrigin(x, y, c.pixels, c.pixels, c.convention);
        EXPECT_NEAR(x, c.snapped, 1e-9) << c.x << " at " << c.pixels;
        EXPECT_NEAR(y, c.snapped, 1e-9) << c.x << " at " << c.pixels << " (y)";
    }
}

// Sweeps x from -20 to about 48.4, negative origins included, at whole and fractional scales.
TEST(GlyphPlacement, EverySnappedOriginIsTheNearestWholeDevicePixel) {
    for (const double pixels : {0.75, 1.0, 2.0, 3.125, 8.333}) {
        for (int i = 0; i < 500; ++i) {
            const double x = -20.0 + i * 0.1371;
            double sx = x;
            double sy = x;
            snapGlyphOrigin(sx, sy, pixels, pixels, GlyphOriginConvention::LikePaths);
            // Both positions are mapped back to device pixels, where one pair of checks fits every
            // scale: the landing is whole, and at most half a pixel from the exact position.
            const double exact = x * pixels + 0.5;
            const double landing = sx * pixels + 0.5;
            EXPECT_NEAR(landing, std::round(landing), 1e-9) << x << " at " << pixels;
            // The slack is for near ties, whose distance can come out slightly above 0.5 in
            // floating point.
            EXPECT_LE(std::fabs(landing - exact), 0.5 + 1e-6) << x << " at " << pixels;
            double cx = x;
            double cy = x;
            snapGlyphOrigin(cx, cy, pixels, pixels, GlyphOriginConvention::PixelCorner);
            // A corner position carries no half-pixel shift, so cx * pixels is itself the whole
            // pixel.
            EXPECT_NEAR(cx * pixels, landing, 1e-9) << "both conventions, one pixel";
        }
    }
}

// One unusable input stops the snap on both axes. Snapping y = 3.3 at scale 1 would go through
// device 3.8 and pixel 4 to 3.5, so finding 3.3 shows that y was not moved on its own.
TEST(GlyphPlacement, UnusableValuesAreLeftAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double x = nan;
    double y = 3.3;
    snapGlyphOrigin(x, y, 1.0, 1.0, GlyphOriginConvention::LikePaths);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_EQ(y, 3.3);
    x = 3.3;
    snapGlyphOrigin(x, y, 0.0, 1.0, GlyphOriginConvention::LikePaths);
    EXPECT_EQ(x, 3.3);
    snapGlyphOrigin(x, y, 1.0, nan, GlyphOriginConvention::PixelCorner);
    // This also covers the call before it: had the zero x scale still let y snap, y would be 3.5
    // here.
    EXPECT_EQ(y, 3.3);
}

// The cosine of 90 degrees comes out near 6e-17 rather than 0, so the check needs a tolerance, yet
// one tight enough to refuse 0.01 degree, whose sine is about 0.00017.
TEST(GlyphPlacement, OnlyQuarterTurnsCountAsQuarterTurns) {
    auto turn = [](double degrees) {
        const double t = degrees * std::numbers::pi / 180.0;
        return Affine{std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0.0, 0.0};
    };
    for (const double degrees : {0.0, 90.0, 180.0, 270.0, -90.0}) {
        EXPECT_TRUE(isQuarterTurn(turn(degrees))) << degrees;
    }
    struct Case {
        const char* name;
        Affine linear;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The determinant alone cannot sort these out: the scaling has about 1 (1.2247 * 0.8165) and
    // the slant exactly 1, just like a rotation. The two mirrors keep lengths, so only their
    // determinant of -1 gives them away.
    const Case refused[] = {
        {"30 degrees", turn(30.0)},
        {"a hundredth of a degree", turn(0.01)},
        {"horizontal scaling", {1.2247, 0.0, 0.0, 0.8165, 0.0, 0.0}},
        {"slant", {1.0, 0.0, 0.5, 1.0, 0.0, 0.0}},
        {"mirror", {1.0, 0.0, 0.0, -1.0, 0.0, 0.0}},
        {"quarter turn and mirror", {0.0, 1.0, 1.0, 0.0, 0.0, 0.0}},
        {"nothing", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"not a number", {nan, 0.0, 0.0, 1.0, 0.0, 0.0}},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(isQuarterTurn(c.linear)) << c.name;
    }
}

// The raster context's own page arithmetic: float, truncated.
int rasterPixels(double side, float resolution) {
    // The cast drops any fraction: 460 points at 96 dpi are 613.33 units, which would give 613
    // pixels if the side were not enlarged first.
    return static_cast<int>(resolution * (100.0f * static_cast<float>(side)) / 9600.0f);
}

TEST(PagePixels, RasterPagesGetTheSideRoundedUp) {
    struct Case {
        double points;
        float dpi;
        int pixels;
    };
    const Case cases[] = {
        {460.0, 96.0f, 614},                          // 613.3
        {595.0, 96.0f, 794},                          // 793.3
        {792.0, 96.0f, 1056},                         // exactly 1056: not one more
        {460.0, 300.0f, 1917},                        // 1916.7
        {612.0, 300.0f, 2550},                        // exactly
        {400.0, 72.0f, 400},   {595.0, 150.0f, 1240}, // 1239.6
    };
    for (const Case& c : cases) {
        // Points become units of 1/96 inch, and ppu is the device pixels in one unit. For 460
        // points at 300 dpi, 613.33 * 3.125 is 1916.67, so the side must grow until it truncates
        // to 1917.
        const double units = c.points * 96.0 / 72.0;
        const double ppu = static_cast<double>(c.dpi) / 96.0;
        const double side = wholePixelSide(units, ppu);
        // The side is judged through the float arithmetic, because one that is right in double
        // could still truncate to a pixel less.
        EXPECT_EQ(rasterPixels(side, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
    }
    // Sides that are zero, negative or infinite come back as they are, and so does any side when
    // the scale is zero.
    EXPECT_EQ(wholePixelSide(0.0, 1.0), 0.0);
    EXPECT_EQ(wholePixelSide(-5.0, 1.0), -5.0);
    EXPECT_EQ(wholePixelSide(100.0, 0.0), 100.0);
    EXPECT_TRUE(std::isinf(wholePixelSide(std::numeric_limits<double>::infinity(), 1.0)));
}

TEST(GlyphOutlinePath, OutlinesArriveWholeOrNotAtAll) {
    GlyphOutlinePath bar;
    bar.moveTo(0, 0);
    bar.lineTo(100, 0);
    bar.cubicTo(100, 50, 100, 100, 100, 700);
    bar.lineTo(0, 700);
    bar.closeContour();
    ASSERT_TRUE(bar.finished());
    // Each call leaves one command, the closing one included.
    EXPECT_EQ(bar.path()->getCommandCount(), 5);
    // The curve's control points all have x = 100 and rise to y = 700, so the box is the same
    // whether it is taken from the control points or from the curve itself.
    const Drawing::RectF box = bar.path()->getBoundingBox();
    EXPECT_FLOAT_EQ(box.width, 100.0f);
    EXPECT_FLOAT_EQ(box.height, 700.0f);

    GlyphOutlinePath space; // a glyph without contours, or with empty ones
    space.moveTo(10, 10);
    space.closeContour();
    EXPECT_FALSE(space.finished());

    GlyphOutlinePath damaged; // a coordinate no em comes near
    damaged.moveTo(0, 0);
    damaged.lineTo(100, 0);
    // Good points follow the bad one on purpose: they must not make the outline usable again.
    damaged.lineTo(1e9, 50);
    damaged.lineTo(0, 100);
    damaged.closeContour();
    EXPECT_FALSE(damaged.finished());

    GlyphOutlinePath notANumber;
    notANumber.moveTo(0, 0);
    // NaN compares false with any limit, so a check that only asks whether a coordinate is too
    // large would let it through.
    notANumber.lineTo(std::numeric_limits<double>::quiet_NaN(), 0);
    notANumber.lineTo(0, 100);
    EXPECT_FALSE(notANumber.finished());
}

} // namespace
} // namespace PdfRender
