// The gradient emulations' geometry in numbers: where the padded line starts
// and ends, where the stops move to, and the covering ellipse.
#include "graphics/GradientGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GraphicsTests {
namespace {

using Drawing::PointF;
using Drawing::RectF;
using Drawing::GDIPLUS::coveringEllipse;
using Drawing::GDIPLUS::remapPadPositions;
using Drawing::GDIPLUS::stretchOverBounds;

TEST(GradientGeometryTest, PadStretchesTheLineOverTheBounds) {
    struct Case {
        const char* what;
        PointF p1, p2;
        RectF bounds;
        PointF s, e;
    };
    const Case cases[] = {
        {"vertical, x values truncate alike",
         {10.2f, 0.0f},
         {10.7f, 50.0f},
         {0, 0, 100, 100},
         {10.2f, 0.0f},
         {10.2f, 100.0f}},
        {"vertical upwards",
         {5.0f, 80.0f},
         {5.0f, 20.0f},
         {0, 0, 100, 100},
         {5.0f, 100.0f},
         {5.0f, 0.0f}},
        {"horizontal, y values truncate alike",
         {20.0f, 5.5f},
         {60.0f, 5.9f},
         {0, 0, 80, 20},
         {0.0f, 5.5f},
         {80.0f, 5.5f}},
        {"horizontal leftwards",
         {60.0f, 5.0f},
         {20.0f, 5.0f},
         {0, 0, 80, 20},
         {80.0f, 5.0f},
         {0.0f, 5.0f}},
        // Through two corners: the four side meets pair up; S is the first
        // of the farthest (A), E the last of the others (D over C).
        {"diagonal",
         {0.0f, 0.0f},
         {10.0f, 10.0f},
         {0, 0, 100, 100},
         {0.0f, 0.0f},
         {100.0f, 100.0f}},
        {"diagonal reversed",
         {10.0f, 10.0f},
         {0.0f, 0.0f},
         {0, 0, 100, 100},
         {100.0f, 100.0f},
         {0.0f, 0.0f}},
        // A shallow line across a wide box: the meets with the lines of the
        // sides may lie outside the box; the farthest from its centre are
        // the top line's (-50, 0) and the right side's (200, 50).
        {"shallow diagonal",
         {0.0f, 10.0f},
         {100.0f, 30.0f},
         {0, 0, 200, 40},
         {-50.0f, 0.0f},
         {200.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        PointF s, e;
        stretchOverBounds(c.p1, c.p2, c.bounds, s, e);
        EXPECT_NEAR(s.x, c.s.x, 1e-4f) << c.what;
        EXPECT_NEAR(s.y, c.s.y, 1e-4f) << c.what;
        EXPECT_NEAR(e.x, c.e.x, 1e-4f) << c.what;
        EXPECT_NEAR(e.y, c.e.y, 1e-4f) << c.what;
    }
}

TEST(GradientGeometryTest, StopsMoveOntoTheStretchedLine) {
    // The vector 25..75 of a line stretched over 0..100: stop p lands at
    // 0.25 + 0.5 p; the end entries stay 0 and 1.
    std::vector<float> positions = {0.0f, 0.0f, 0.2f, 1.0f, 1.0f};
    remapPadPositions(positions, PointF(25, 5), PointF(75, 5), PointF(0, 5), PointF(100, 5));
    const std::vector<float> expected = {0.0f, 0.25f, 0.35f, 0.75f, 1.0f};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i], expected[i], 1e-6f) << i;
    }
    // A vector that already spans the bounds keeps its stops.
    std::vector<float> same = {0.0f, 0.3f, 1.0f};
    remapPadPositions(same, PointF(0, 5), PointF(100, 5), PointF(0, 5), PointF(100, 5));
    EXPECT_EQ(same[1], 0.3f);
}

TEST(GradientGeometryTest, CoveringEllipseReachesTheFarthestCorner) {
    struct Case {
        const char* what;
        PointF centre;
        float rx, ry;
        RectF bounds;
        double ex, ey;
    };
    const double halfDiagonal = std::sqrt(2.0) * 50.0;
    const double wideDiagonal = std::hypot(100.0, 50.0);
    const Case cases[] = {
        {"circle in a square", {50, 50}, 50, 50, {0, 0, 100, 100}, halfDiagonal, halfDiagonal},
        {"wide box", {100, 50}, 50, 25, {0, 0, 200, 100}, 2.0 * wideDiagonal, wideDiagonal},
        {"tall box", {50, 100}, 25, 50, {0, 0, 100, 200}, wideDiagonal, 2.0 * wideDiagonal},
        {"centre near the left edge",
         {5, 25},
         10,
         10,
         {0, 0, 200, 50},
         std::hypot(195.0, 25.0),
         std::hypot(195.0, 25.0)},
        {"both radii gone", {50, 50}, 0, 0, {0, 0, 100, 100}, halfDiagonal, halfDiagonal},
    };
    for (const Case& c : cases) {
        const auto covering = coveringEllipse(c.centre, c.rx, c.ry, c.bounds);
        ASSERT_TRUE(covering) << c.what;
        EXPECT_NEAR(covering->ex, c.ex, 1e-3) << c.what;
        EXPECT_NEAR(covering->ey, c.ey, 1e-3) << c.what;
    }
    // The stop at offset 1 of the circle sits at 1 - r / ex from the outline.
    const auto circle = coveringEllipse({50, 50}, 50, 50, {0, 0, 100, 100});
    EXPECT_NEAR(1.0 - 50.0 / circle->ex, 0.2929, 1e-4);
}

TEST(GradientGeometryTest, DegenerateEllipsesHaveNoCovering) {
    EXPECT_FALSE(coveringEllipse({50, 50}, 0, 20, {0, 0, 100, 100}));
    EXPECT_FALSE(coveringEllipse({50, 50}, 20, 0, {0, 0, 100, 100}));
    EXPECT_FALSE(coveringEllipse({50, 50}, -1, 20, {0, 0, 100, 100}));
    EXPECT_FALSE(coveringEllipse({50, 50}, NAN, 20, {0, 0, 100, 100}));
    EXPECT_FALSE(coveringEllipse({0, 0}, 10, 10, {0, 0, 0, 0})); // nothing to cover
}

} // namespace
} // namespace GraphicsTests
