// Gradient fills at the size of a 300-dpi Letter page: the radial emulation
// (a covering ellipse much larger than the page, off-centre centre) and a
// diagonal linear ramp. Their time is measured in bench/platform.

#include "RampCheck.h"

namespace PlatformTests {
namespace {

using PageFillTest = PlatformTest;

constexpr INT kPageW = 2550, kPageH = 3300;

TEST_F(PageFillTest, PathGradientOverAPage) {
    Canvas c(kPageW, kPageH, PixelFormat32bppRGB);
    c.graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    // Centre at a third of the width; covering ellipse of semi-axis d, the
    // distance to the farthest page corner.
    const double cx = 850.0, cy = 1650.0;
    const double d = std::hypot(kPageW - cx, kPageH - cy);
    GraphicsPath cover;
    cover.AddEllipse(static_cast<REAL>(cx - d), static_cast<REAL>(cy - d),
                     static_cast<REAL>(2.0 * d), static_cast<REAL>(2.0 * d));
    PathGradientBrush brush(&cover);
    brush.SetCenterPoint(PointF(static_cast<REAL>(cx), static_cast<REAL>(cy)));
    const Color colors[] = {Color(kBlue), Color(kBlue), Color(kRed)};
    const REAL positions[] = {0.0f, 0.5f, 1.0f};
    ASSERT_EQ(brush.SetInterpolationColors(colors, positions, 3), Ok);
    ASSERT_EQ(c.graphics->FillRectangle(&brush, 0.0f, 0.0f, static_cast<REAL>(kPageW),
                                        static_cast<REAL>(kPageH)),
              Ok);
    EXPECT_EQ(c.at(static_cast<INT>(cx), static_cast<INT>(cy)), kRed);
    EXPECT_EQ(c.at(kPageW - 1, kPageH - 1), kBlue) << "corners lie beyond position 0.5";
    // Half way to the boundary (t = 0.5) on the ray to the right, blue
    // begins; 200 px nearer the centre t = 0.5 + 200/d, red 255·(t − 0.5)/0.5.
    const INT half = static_cast<INT>(cx + d / 2.0), row = static_cast<INT>(cy);
    EXPECT_LE(channelDistance(c.at(half + 2, row), kBlue), 2);
    EXPECT_NEAR(redOf(c.at(half - 200, row)), 255.0 * 400.0 / d, 2);
}

TEST_F(PageFillTest, LinearGradientOverAPage) {
    Canvas c(kPageW, kPageH, PixelFormat32bppRGB);
    LinearGradientBrush brush(PointF(0.0f, 0.0f),
                              PointF(static_cast<REAL>(kPageW), static_cast<REAL>(kPageH)),
                              Color(kRed), Color(kBlue));
    ASSERT_EQ(c.graphics->FillRectangle(&brush, 0.0f, 0.0f, static_cast<REAL>(kPageW),
                                        static_cast<REAL>(kPageH)),
              Ok);
    EXPECT_EQ(c.at(0, 0), kRed);
    EXPECT_NEAR(redOf(c.at(kPageW / 2, kPageH / 2)), 128, 2);
}

} // namespace
} // namespace PlatformTests
