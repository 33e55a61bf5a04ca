// The work of one stroke, counted: dash pieces for sub-pixel patterns, for
// patterns over the piece budget and for outlines far beyond the surface.
// The stroker is compiled in directly (the library exports only the flat API).

#include "StrokeGeometry.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

using namespace Gdiplus;
using detail::PathData;
using detail::StrokeStyle;
using detail::StrokeWork;

struct Surface {
    Surface(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h)), cr(cairo_create(surface)),
          width(w), height(h) {}
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    int alpha(int x, int y) {
        cairo_surface_flush(surface);
        return cairo_image_surface_get_data(
            surface)[y * cairo_image_surface_get_stride(surface) + x];
    }
    StrokeWork stroke(const PathData& path, const StrokeStyle& style) {
        return detail::strokeOutline(cr, path, style, width, height);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
    int width, height;
};

PathData line(float x0, float y0, float x1, float y1) {
    PathData p;
    p.push(x0, y0, PathPointTypeStart);
    p.push(x1, y1, PathPointTypeLine);
    return p;
}

StrokeStyle dashed(double width, double on, double off) {
    StrokeStyle s;
    s.width = width;
    s.dashes = {on * width, off * width};
    return s;
}

TEST(StrokeWorkTest, SubPixelDashesDrawSolidWithThePatternsCoverage) {
    // {1e-6, 1e-6} on a width-2 pen along 280 pixels: 1.4e8 dashes if cut.
    Surface s(300, 20);
    const StrokeWork work = s.stroke(line(10.0f, 10.0f, 290.0f, 10.0f), dashed(2.0, 1e-6, 1e-6));
    EXPECT_EQ(work.dashPieces, 0u);
    EXPECT_TRUE(work.solidDashes);
    EXPECT_NEAR(s.alpha(150, 9), 128, 1); // half covered
    EXPECT_EQ(s.alpha(150, 12), 0);

    // Under a transform that shrinks it below a quarter pixel as well.
    Surface t(300, 20);
    cairo_scale(t.cr, 0.01, 0.01);
    const StrokeWork small =
        t.stroke(line(1000.0f, 1000.0f, 29000.0f, 1000.0f), dashed(200.0, 0.05, 0.05));
    EXPECT_EQ(small.dashPieces, 0u);
    EXPECT_TRUE(small.solidDashes);

    // A period of two pixels is dashed as it is.
    Surface u(300, 20);
    const StrokeWork visible = u.stroke(line(10.0f, 10.0f, 290.0f, 10.0f), dashed(1.0, 1.0, 1.0));
    EXPECT_EQ(visible.dashPieces, 140u);
    EXPECT_FALSE(visible.solidDashes);
}

TEST(StrokeWorkTest, PiecesOfOneStrokeAreCapped) {
    // 2,000 strokes of 100 pixels back and forth, dashed with a one-pixel
    // period: 200,000 pieces asked for.
    Surface s(120, 120);
    PathData zigzag;
    for (int i = 0; i <= 2000; ++i) {
        zigzag.push(i % 2 == 0 ? 10.0f : 110.0f, 10.0f + static_cast<float>(i) * 0.05f,
                    i == 0 ? PathPointTypeStart : PathPointTypeLine);
    }
    const StrokeWork work = s.stroke(zigzag, dashed(1.0, 0.5, 0.5));
    EXPECT_EQ(work.dashPieces, detail::kMaxDashPieces);
    EXPECT_TRUE(work.solidDashes);
    // The part past the budget still shows (the last strokes, near y 109).
    EXPECT_GT(s.alpha(60, 109), 0);
}

TEST(StrokeWorkTest, FarOutlinesAreCutToTheSurface) {
    // A dashed line from -1e9 to 1e9 across a 64-pixel surface: only the
    // pieces near the surface are made.
    Surface s(64, 20);
    const StrokeWork work = s.stroke(line(-1e9f, 10.0f, 1e9f, 10.0f), dashed(2.0, 1.0, 1.0));
    EXPECT_TRUE(work.cut);
    EXPECT_GT(work.dashPieces, 10u);
    EXPECT_LT(work.dashPieces, 40u);
    EXPECT_GT(s.alpha(0, 10) + s.alpha(2, 10) + s.alpha(4, 10), 0);
}

} // namespace
