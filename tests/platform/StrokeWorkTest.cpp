// The work of one stroke, counted: dash pieces for sub-pixel patterns, for
// patterns over the piece budget and for outlines far beyond the surface.
// The stroker is compiled in directly (the library exports only the flat API).

#include "graphics/GpGraphics.h"
#include "pens/StrokeGeometry.h"
#include "platform/GdiplusFlat.h"
#include "platform/GdiplusInit.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <vector>

namespace {

using namespace Gdiplus;
using detail::PathData;
using detail::StrokeStyle;
using detail::StrokeWork;

struct Surface {
    Surface(int w, int h, cairo_format_t format = CAIRO_FORMAT_A8)
        : surface(cairo_image_surface_create(format, w, h)), cr(cairo_create(surface)), width(w),
          height(h) {}
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    int alpha(int x, int y) {
        cairo_surface_flush(surface);
        return cairo_image_surface_get_data(
            surface)[y * cairo_image_surface_get_stride(surface) + x];
    }
    std::vector<unsigned char> bytes() {
        cairo_surface_flush(surface);
        const unsigned char* d = cairo_image_surface_get_data(surface);
        return {d,
                d + static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface)) * height};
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
    // As many pieces as the stroke's pixels allow: its box (10..110 grown by
    // the mitres' reach of 7.5) within the surface.
    EXPECT_EQ(work.pieceBudget, detail::dashPiecesFor(115.0 * 115.0));
    EXPECT_EQ(work.dashPieces, work.pieceBudget);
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

TEST(StrokeWorkTest, PensReachingPastTheMarginFillTheirOwnArea) {
    // A pen 40,000 pixels wide on a line across the surface reaches beyond
    // the margin: its area is built and filled, and covers every pixel.
    Surface s(64, 20);
    StrokeStyle wide;
    wide.width = 40000.0;
    const StrokeWork work = s.stroke(line(-10.0f, 10.0f, 74.0f, 10.0f), wide);
    EXPECT_TRUE(work.wide);
    EXPECT_EQ(s.alpha(0, 0), 255);
    EXPECT_EQ(s.alpha(63, 19), 255);

    // A narrow pen on a far line is cut and stroked by Cairo.
    Surface t(64, 20);
    StrokeStyle narrow;
    narrow.width = 3.0;
    const StrokeWork far = t.stroke(line(-1e9f, 10.0f, 1e9f, 10.0f), narrow);
    EXPECT_TRUE(far.cut);
    EXPECT_FALSE(far.wide);
    EXPECT_EQ(t.alpha(30, 10), 255);

    // Dash pieces of a wide pen keep to the budget (a 4-pixel period over
    // the 1.4 million pixels of the cut outline); the rest is drawn solid at
    // the coverage of the pattern.
    Surface u(64, 20);
    const StrokeWork dashes = u.stroke(line(-1e12f, 10.0f, 1e12f, 10.0f), dashed(1e6, 2e-6, 2e-6));
    EXPECT_TRUE(dashes.wide);
    EXPECT_EQ(dashes.dashPieces, detail::dashPiecesFor(64.0 * 20.0));
    EXPECT_TRUE(dashes.solidDashes);
    EXPECT_NEAR(u.alpha(30, 10), 128, 1);
}

TEST(StrokeWorkTest, TranslucentStrokesGroupOnlyTheirDeviceBox) {
    // Each stroke drawn faded through a group bounded by its device box and
    // through one covering the whole surface: the same bytes, over a
    // background that the fade must composite onto.
    struct Case {
        const char* name;
        StrokeStyle style;
        PathData path;
        double rotate; // degrees, about the surface centre
    };
    auto style = [](double width, LineCap cap, LineJoin join, double miterLimit) {
        StrokeStyle s;
        s.width = width;
        s.startCap = cap;
        s.endCap = cap;
        s.join = join;
        s.miterLimit = miterLimit;
        s.opacity = 0.5;
        return s;
    };
    PathData spike;
    spike.push(40.0f, 150.0f, PathPointTypeStart);
    spike.push(100.0f, 60.0f, PathPointTypeLine);
    spike.push(112.0f, 150.0f, PathPointTypeLine);
    PathData curve;
    curve.push(30.0f, 100.0f, PathPointTypeStart);
    curve.push(60.0f, 20.0f, PathPointTypeBezier);
    curve.push(140.0f, 180.0f, PathPointTypeBezier);
    curve.push(170.0f, 90.0f, PathPointTypeBezier);
    StrokeStyle dashedRound = style(6.0, LineCapRound, LineJoinRound, 10.0);
    dashedRound.dashCap = DashCapRound;
    dashedRound.dashes = {18.0, 9.0};
    const Case cases[] = {
        {"wide_square_caps", style(24.0, LineCapSquare, LineJoinMiter, 10.0),
         line(50.0f, 60.0f, 150.0f, 90.0f), 0.0},
        {"huge_width", style(400.0, LineCapRound, LineJoinRound, 10.0),
         line(90.0f, 100.0f, 110.0f, 100.0f), 0.0},
        {"rotated_triangle_caps", style(10.0, LineCapTriangle, LineJoinBevel, 10.0),
         line(60.0f, 100.0f, 140.0f, 100.0f), 33.0},
        {"mitre_joins", style(8.0, LineCapFlat, LineJoinMiter, 10.0), spike, 0.0},
        {"clipped_mitre", style(8.0, LineCapFlat, LineJoinMiter, 1.5), spike, 0.0},
        {"dashed_curve", dashedRound, curve, 12.0},
    };
    for (const Case& k : cases) {
        std::vector<unsigned char> images[2];
        StrokeWork works[2];
        for (int bounded = 0; bounded < 2; ++bounded) {
            Surface s(200, 200, CAIRO_FORMAT_ARGB32);
            cairo_set_source_rgb(s.cr, 0.2, 0.7, 0.3);
            cairo_rectangle(s.cr, 0, 0, 100, 200);
            cairo_fill(s.cr);
            cairo_translate(s.cr, 100, 100);
            cairo_rotate(s.cr, k.rotate * M_PI / 180.0);
            cairo_translate(s.cr, -100, -100);
            cairo_set_source_rgb(s.cr, 0.8, 0.1, 0.5);
            StrokeStyle st = k.style;
            st.boundGroup = bounded == 1;
            works[bounded] = s.stroke(k.path, st);
            images[bounded] = s.bytes();
        }
        EXPECT_TRUE(works[1].grouped) << k.name;
        EXPECT_TRUE(images[0] == images[1]) << k.name;
        const int* b = works[1].groupBox;
        if (k.style.width < 100.0) {
            EXPECT_LT((b[2] - b[0]) * (b[3] - b[1]), 200 * 200) << k.name;
        }
        EXPECT_GT((b[2] - b[0]) * (b[3] - b[1]), 0) << k.name;
    }
}

TEST(StrokeWorkTest, DashPiecesOutsideWhatShowsAreNotBuilt) {
    // A dashed line 60,000 pixels long across a 64-pixel surface, within
    // Cairo's range: only the pieces near the surface are built, and they are
    // the pieces of the same line cut short just outside it (its pattern
    // starts at a whole number of periods from there).
    Surface s(64, 20), t(64, 20);
    const StrokeWork work = s.stroke(line(-3e4f, 10.0f, 3e4f, 10.0f), dashed(2.0, 1.0, 1.0));
    EXPECT_FALSE(work.cut);
    EXPECT_GT(work.dashPieces, 10u);
    EXPECT_LT(work.dashPieces, 40u);
    t.stroke(line(-20.0f, 10.0f, 84.0f, 10.0f), dashed(2.0, 1.0, 1.0));
    EXPECT_EQ(s.bytes(), t.bytes());
    EXPECT_EQ(s.alpha(1, 10), 255); // the dash from x = 0 to 2
    EXPECT_EQ(s.alpha(3, 10), 0);

    // Within a clip of ten columns: the pieces near those.
    Surface u(64, 20), v(64, 20);
    for (Surface* c : {&u, &v}) {
        cairo_rectangle(c->cr, 20.0, 0.0, 10.0, 20.0);
        cairo_clip(c->cr);
    }
    StrokeStyle round = dashed(2.0, 1.0, 1.0);
    round.dashCap = DashCapRound;
    const StrokeWork clipped = u.stroke(line(-3e4f, 10.0f, 3e4f, 10.0f), round);
    EXPECT_LT(clipped.dashPieces, 8u);
    v.stroke(line(-20.0f, 10.0f, 84.0f, 10.0f), round);
    EXPECT_EQ(u.bytes(), v.bytes());
}

TEST(StrokeWorkTest, PiledDashesDrawTheCoverageOfTheirPixels) {
    // 2,048 triangles piled within 25 pixels, dashed with round caps a pen
    // width apart: 60,000 pieces asked for over 700 pixels. As many are
    // built as the pixels allow; the rest shows at the pattern's coverage,
    // which round caps on dashes a width apart make whole.
    Surface s(64, 64);
    PathData pile;
    for (int i = 0; i < 2048; ++i) {
        const float x = static_cast<float>(i % 97) * 0.01f, y = static_cast<float>(i % 89) * 0.01f;
        pile.push(x, y, PathPointTypeStart);
        pile.push(x + 20.0f, y + 3.0f, PathPointTypeLine);
        pile.push(x + 5.0f, y + 20.0f, PathPointTypeLine | PathPointTypeCloseSubpath);
    }
    StrokeStyle style = dashed(2.0, 0.5, 0.5);
    style.dashCap = DashCapRound;
    const StrokeWork work = s.stroke(pile, style);
    EXPECT_LE(work.pieceBudget, detail::dashPiecesFor(30.0 * 30.0));
    EXPECT_EQ(work.dashPieces, work.pieceBudget);
    EXPECT_TRUE(work.solidDashes);
    EXPECT_EQ(s.alpha(10, 2), 255); // on the first edges, (0, 0) to (20, 3)
    EXPECT_EQ(s.alpha(3, 12), 255); // on (0, 0) to (5, 20)
    EXPECT_EQ(s.alpha(8, 8), 0);    // inside the triangles, off every edge
    EXPECT_EQ(s.alpha(40, 40), 0);
}

TEST(StrokeWorkTest, StrokesOfOnePageShareItsDashPieces) {
    // The same dashed line drawn again and again on one Graphics: the page's
    // pieces run out and the later strokes show the pattern's coverage.
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(64, 64, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(0xFF000000, 1.0f, UnitPixel, &pen), Ok);
    const REAL dashes[] = {1.0f, 1.0f};
    ASSERT_EQ(GdipSetPenDashArray(pen, dashes, 2), Ok);
    const size_t page = detail::dashPiecesPerPage(64, 64);
    size_t before = 0;
    int strokes = 0;
    for (; strokes < 1000 && graphics->dashPiecesDrawn < page; ++strokes) {
        ASSERT_EQ(GdipDrawLine(graphics, pen, 0.0f, 32.0f, 64.0f, 32.0f), Ok);
        ASSERT_GT(graphics->dashPiecesDrawn, before); // 32 pieces a line
        before = graphics->dashPiecesDrawn;
    }
    EXPECT_EQ(graphics->dashPiecesDrawn, page);
    EXPECT_EQ(strokes, static_cast<int>((page + 31) / 32));
    ASSERT_EQ(GdipDrawLine(graphics, pen, 0.0f, 32.0f, 64.0f, 32.0f), Ok);
    EXPECT_EQ(graphics->dashPiecesDrawn, page);
    GdipDeletePen(pen);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
    GdiplusShutdown(token);
}

TEST(StrokeWorkTest, CurvesUnderAPenWiderThanTheSurfaceAreFlattenedWithinABudget) {
    // A circle of radius 10^9 pixels under a pen of 4·10^9: the pen reaches
    // past the surface from every point of it, so no piece is cut away, and
    // a tenth of a pixel over its whole length takes half a million points.
    // The outline keeps to the budget and the surface, well inside the pen,
    // is covered.
    Surface s(64, 20);
    PathData circle;
    detail::addEllipseFigure(circle, -1e9f, -1e9f, 2e9f, 2e9f);
    StrokeStyle wide;
    wide.width = 4e9;
    const StrokeWork work = s.stroke(circle, wide);
    EXPECT_TRUE(work.wide);
    EXPECT_LE(work.outlinePoints, (size_t{1} << 16) + 16); // and each curve's end
    EXPECT_EQ(s.alpha(0, 0), 255);
    EXPECT_EQ(s.alpha(63, 19), 255);
}

} // namespace
