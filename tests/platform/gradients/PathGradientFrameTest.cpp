// The frame a path gradient is rendered in comes from the bounds of the
// filled path, not from Cairo's fill extents: Cairo works those out by
// tessellating the whole fill, so an outline that crosses itself thousands
// of times cost seconds before a pixel was drawn. Cairo's function is
// replaced in this test executable by one that counts its calls.

#include "platform/Gdiplus.h"

#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

int fillExtentCalls = 0;

} // namespace

extern "C" void cairo_fill_extents(cairo_t* cr, double* x1, double* y1, double* x2, double* y2) {
    ++fillExtentCalls;
    using Real = void (*)(cairo_t*, double*, double*, double*, double*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "cairo_fill_extents"));
    real(cr, x1, y1, x2, y2);
}

namespace GradientsTests {
namespace {

using namespace Gdiplus;

class PathGradientFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

ARGB pixel(const std::vector<std::uint32_t>& pixels, int width, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

TEST_F(PathGradientFrameTest, ASelfCrossingStarIsFramedByItsBoundsWithoutTessellating) {
    constexpr int kSize = 200;
    std::vector<std::uint32_t> pixels(kSize * kSize, 0xFFFFFFFFu);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(kSize, kSize, kSize * 4, PixelFormat32bppARGB,
                                        reinterpret_cast<BYTE*>(pixels.data()), &bitmap),
              Ok);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);

    // A star of 101 points, each joined to the one 50 further round: every
    // edge crosses most others.
    constexpr int kPoints = 101;
    std::vector<PointF> star;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * M_PI * ((i * 50) % kPoints) / kPoints;
        star.emplace_back(static_cast<REAL>(100.0 + 80.0 * std::cos(a)),
                          static_cast<REAL>(100.0 + 80.0 * std::sin(a)));
    }
    GpPath* path = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeWinding, &path), Ok);
    for (int i = 0; i < kPoints; ++i) {
        const PointF& a = star[static_cast<std::size_t>(i)];
        const PointF& b = star[static_cast<std::size_t>((i + 1) % kPoints)];
        ASSERT_EQ(GdipAddPathLine(path, a.X, a.Y, b.X, b.Y), Ok);
    }
    ASSERT_EQ(GdipClosePathFigure(path), Ok);
    GpPathGradient* brush = nullptr;
    ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
    ASSERT_EQ(GdipSetPathGradientCenterColor(brush, 0xFFFF0000u), Ok);
    ARGB surround = 0xFFFF0000u;
    INT count = 1;
    ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), Ok);

    fillExtentCalls = 0;
    ASSERT_EQ(GdipFillPath(graphics, reinterpret_cast<GpBrush*>(brush), path), Ok);
    EXPECT_EQ(fillExtentCalls, 0);

    GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
    GdipDeletePath(path);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
    // The centre is wound 50 times round, filled under the winding rule, in
    // the brush's one colour; the corners stay white.
    EXPECT_EQ(pixel(pixels, kSize, 100, 100) & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(pixel(pixels, kSize, 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(pixels, kSize, 197, 197), 0xFFFFFFFFu);
}

} // namespace
} // namespace GradientsTests
