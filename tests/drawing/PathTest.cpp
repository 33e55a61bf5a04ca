/*
 * Pins down how a path stores its commands, which box it reports, and what outline a rectangle
 * with optional corner radii turns into. Paths come either from chained calls on a Path or from
 * PathCommand::rectangle, and are then read back by index and through getBoundingBox. Expected
 * boxes are worked out by hand, while rounded corners are measured by evaluating each cubic and
 * comparing it with the ellipse it stands for. The tests share only small helpers and no state.
 */
#include "Drawing/Path.h"
#include "Core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Drawing::Path;
using Drawing::PathCommand;
using Drawing::RectF;

// The tolerance is absolute and applies to each field alone. Exact equality would not do, because
// curve extremes involve square roots and the expected values are rounded to four decimals.
void expectRect(const RectF& actual, const RectF& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

TEST(Path, KeepsCommandsAsStoredAndRefusesBadIndexes) {
    Path path;
    PathCommand odd;
    odd.kind = 7; // not a kind readers draw, stored all the same
    odd.x = 1;
    path.moveTo(1, 2).lineTo(3, 4).curveTo(5, 6, 7, 8, 9, 10).close().addCommand(odd);
    // Four drawing calls plus the odd command make five. The check is fatal because the lines
    // below read indexes 0 to 4.
    ASSERT_EQ(path.getCommandCount(), 5);
    EXPECT_EQ(path.getCommandAt(0).kind, PathCommand::MoveTo);
    EXPECT_EQ(path.getCommandAt(1).kind, PathCommand::LineTo);
    EXPECT_EQ(path.getCommandAt(1).x, 3);
    EXPECT_EQ(path.getCommandAt(1).y, 4);
    const PathCommand& curve = path.getCommandAt(2);
    EXPECT_EQ(curve.kind, PathCommand::CurveTo);
    // Compares both control points and then the end point in the order curveTo takes them, so a
    // swapped pair shows up.
    EXPECT_EQ((std::vector<float>{curve.x1, curve.y1, curve.x2, curve.y2, curve.x, curve.y}),
              (std::vector<float>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(path.getCommandAt(3).kind, PathCommand::Close);
    EXPECT_EQ(path.getCommandAt(4).kind, 7);
    // With five commands stored, 5 is the first index past the end and -1 the nearest one below
    // the start.
    EXPECT_THROW(path.getCommandAt(5), Core::Exception);
    EXPECT_THROW(path.getCommandAt(-1), Core::Exception);
}

// One row of the table: build receives an empty path, and expected is given as left, top, width
// and height rather than as two corners.
struct BoundsCase {
    std::string name;
    std::function<void(Path&)> build;
    RectF expected;
};

TEST(Path, BoundingBoxTable) {
    // The box takes the smaller coordinate on each axis: a line from (10, 20) to (30, 5) has left
    // 10, top 5, width 30 - 10 = 20 and height 20 - 5 = 15. Separate figures are joined, so the
    // last row spans x from 0 to 30 and y from -5 to 0.
    const std::vector<BoundsCase> cases = {
        {"empty", [](Path&) {}, RectF()},
        {"moves only draw nothing", [](Path& p) { p.moveTo(10, 10).moveTo(50, 60).close(); },
         RectF()},
        {"line", [](Path& p) { p.moveTo(10, 20).lineTo(30, 5); }, RectF(10, 5, 20, 15)},
        {"a trailing move adds nothing",
         [](Path& p) { p.moveTo(0, 0).lineTo(10, 10).moveTo(100, 100); }, RectF(0, 0, 10, 10)},
        {"a line without a move starts at the origin", [](Path& p) { p.lineTo(10, 20); },
         RectF(0, 0, 10, 20)},
        {"after a close the next line starts at the last point drawn",
         [](Path& p) { p.moveTo(5, 5).lineTo(10, 5).close().lineTo(10, 8); }, RectF(5, 5, 5, 3)},
        // B(0.5).y = 0.375 * 100 + 0.375 * 100 = 75: the curve's top lies
        // beyond both end points, and its control points (y = 100) do not count.
        {"curve bulging past its end points",
         [](Path& p) { p.moveTo(0, 0).curveTo(0, 100, 100, 100, 100, 0); }, RectF(0, 0, 100, 75)},
        // x(t) = 3t(1-t)^2 * 90 + 3t^2(1-t) * (-90) = 270 t (1-t) (1-2t) has
        // extremes at t = (3 -+ sqrt 3) / 6 with |x| = 270 * sqrt(3) / 18 = 25.9808.
        {"S curve with extremes on both sides",
         [](Path& p) { p.moveTo(0, 0).curveTo(90, 10, -90, 20, 0, 30); },
         RectF(-25.9808f, 0, 51.9615f, 30)},
        {"curve inside its end points adds nothing extra",
         [](Path& p) { p.moveTo(0, 0).curveTo(10, 10, 20, 20, 30, 30); }, RectF(0, 0, 30, 30)},
        {"several figures",
         [](Path& p) { p.moveTo(0, 0).lineTo(10, 0).moveTo(20, -5).lineTo(30, 0); },
         RectF(0, -5, 30, 5)},
    };
    for (const BoundsCase& c : cases) {
        // Every row fails at the same lines inside expectRect, so the trace is what tells the rows
        // apart.
        SCOPED_TRACE(c.name);
        Path path;
        c.build(path);
        expectRect(path.getBoundingBox(), c.expected);
    }
}

// Collects where each command ends, leaving out control points, so that an outline can be compared
// as one list.
std::vector<Drawing::PointF> endPoints(const Path& path) {
    std::vector<Drawing::PointF> points;
    for (int i = 0; i < path.getCommandCount(); ++i) {
        const PathCommand& c = path.getCommandAt(i);
        // Close is skipped because its coordinates are no corner of the outline; counting it would
        // add a point to every closed path.
        if (c.kind != PathCommand::Close) {
            points.emplace_back(c.x, c.y);
        }
    }
    return points;
}

// Rounding needs both radii above zero. One usable radius, as in {5, 0} or {-1, 4}, still gives
// square corners, and so does NAN, for which every ordered comparison is false.
TEST(PathCommandRectangle, SquareCornersForZeroOrNegativeRadii) {
    for (const auto& [rx, ry] : std::vector<std::pair<float, float>>{
             {0, 0}, {-3, -3}, {5, 0}, {0, 5}, {-1, 4}, {NAN, 4}}) {
        SCOPED_TRACE(std::to_string(rx) + ", " + std::to_string(ry));
        const auto path = PathCommand::rectangle(10, 20, 30, 40, rx, ry);
        ASSERT_EQ(path->getCommandCount(), 5);
        const std::vector<int> kinds = {PathCommand::MoveTo, PathCommand::LineTo,
                                        PathCommand::LineTo, PathCommand::LineTo,
                                        PathCommand::Close};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(path->getCommandAt(i).kind, kinds[static_cast<std::size_t>(i)]);
        }
        // The far corner is 10 + 30 = 40 and 20 + 40 = 60. Three lines are enough, since Close
        // draws the fourth side.
        EXPECT_EQ(endPoints(*path),
                  (std::vector<Drawing::PointF>{{10, 20}, {40, 20}, {40, 60}, {10, 60}}));
        expectRect(path->getBoundingBox(), RectF(10, 20, 30, 40));
    }
}

// The start point may be any corner: from (40, 60), sizes of -30 and -40 reach back to (10, 20).
// Only the box is compared, so the order of the corners is left open.
TEST(PathCommandRectangle, NegativeSizeIsTheSameRectangle) {
    const auto path = PathCommand::rectangle(40, 60, -30, -40, 0, 0);
    expectRect(path->getBoundingBox(), RectF(10, 20, 30, 40));
}

// A point of a cubic at parameter t.
Drawing::PointF cubicAt(Drawing::PointF p0, const PathCommand& c, float t) {
    // The four weights add up to 1, with t = 0 giving p0 and t = 1 the command's end point. A
    // command does not hold its own start, which is why p0 is passed in.
    const float u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * c.x1 + 3 * u * t * t * c.x2 + t * t * t * c.x,
            u * u * u * p0.y + 3 * u * u * t * c.y1 + 3 * u * t * t * c.y2 + t * t * t * c.y};
}

// Each radius is clamped by itself: on a 100 x 60 rectangle an rx of 80 becomes 50 while an ry of
// 5 stays, and an ry of 45 becomes 30.
struct RoundCase {
    float w, h, rx, ry;
    float expectedRx, expectedRy; // after clamping to half the sides
};

TEST(PathCommandRectangle, RoundedCornersAreQuarterEllipses) {
    const float x = 10;
    const float y = 20;
    for (const RoundCase& c : std::vector<RoundCase>{{100, 60, 10, 5, 10, 5},
                                                     {100, 60, 80, 5, 50, 5},
                                                     {100, 60, 10, 45, 10, 30},
                                                     {40, 40, 20, 20, 20, 20}}) {
        SCOPED_TRACE(std::to_string(c.rx) + " x " + std::to_string(c.ry));
        const auto path = PathCommand::rectangle(x, y, c.w, c.h, c.rx, c.ry);
        // One move, four lines, four curves and a close. Lines shrunk to nothing are still stored:
        // with rx clamped to 50, the top side runs from (60, 20) to (60, 20).
        ASSERT_EQ(path->getCommandCount(), 10);
        EXPECT_EQ(path->getCommandAt(0).kind, PathCommand::MoveTo);
        EXPECT_EQ(path->getCommandAt(9).kind, PathCommand::Close);
        const float right = x + c.w;
        const float bottom = y + c.h;
        const float rx = c.expectedRx;
        const float ry = c.expectedRy;
        // The outline starts after the top-left corner and ends back there.
        EXPECT_EQ(endPoints(*path), (std::vector<Drawing::PointF>{{x + rx, y},
                                                                  {right - rx, y},
                                                                  {right, y + ry},
                                                                  {right, bottom - ry},
                                                                  {right - rx, bottom},
                                                                  {x + rx, bottom},
                                                                  {x, bottom - ry},
                                                                  {x, y + ry},
                                                                  {x + rx, y}}));
        // Corner centres, in the order of the four curves.
        const std::vector<Drawing::PointF> centres = {{right - rx, y + ry},
                                                      {right - rx, bottom - ry},
                                                      {x + rx, bottom - ry},
                                                      {x + rx, y + ry}};
        int corner = 0;
        // Tracks the start of the next command, beginning at the move's end point, because both
        // the handle and cubicAt need it.
        Drawing::PointF current(x + rx, y);
        for (int i = 1; i < 9; ++i) {
            const PathCommand& command = path->getCommandAt(i);
            if (command.kind == PathCommand::CurveTo) {
                const Drawing::PointF centre = centres[static_cast<std::size_t>(corner++)];
                // The control points leave each end along the rectangle's side,
                // at kappa times the radius.
                const float handle =
                    std::hypot((command.x1 - current.x) / rx, (command.y1 - current.y) / ry);
                // Dividing by the radii turns the ellipse into a unit circle, so one constant fits
                // all cases. With rx = 10 the first curve starts at x = 100 and its first control
                // point lies near 105.52.
                EXPECT_NEAR(handle, 0.5522847498f, 1e-5f);
                for (float t : {0.25f, 0.5f, 0.75f}) {
                    const Drawing::PointF p = cubicAt(current, command, t);
                    // On the scaled circle every point should be 1 from the centre. A cubic only
                    // approximates an arc, hence the wider tolerance than for the handle.
                    const float radius = std::hypot((p.x - centre.x) / rx, (p.y - centre.y) / ry);
                    EXPECT_NEAR(radius, 1.0f, 3e-4f) << "t = " << t;
                }
            } else {
                EXPECT_EQ(command.kind, PathCommand::LineTo);
            }
            current = Drawing::PointF(command.x, command.y);
        }
        // Shows that the curve branch ran once per corner; a loop that met only lines would
        // otherwise pass.
        EXPECT_EQ(corner, 4);
        expectRect(path->getBoundingBox(), RectF(x, y, c.w, c.h));
    }
}

} // namespace
