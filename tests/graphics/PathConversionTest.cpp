// Model paths as GDI+ paths, seen through what a fill of them paints.
#include "graphics/SurfaceFixture.h"

#include "Core/Exception.h"
#include "Drawing/GradientBrush.h"

namespace GraphicsTests {
namespace {

class PathConversionTest : public SurfaceTest {
protected:
    void fillPath(const SmartPtr<Drawing::Path>& path) {
        context->setFill(solidFill(255, 0, 0));
        context->drawPath(path);
    }
};

TEST_F(PathConversionTest, MoveStartsANewFigureInsteadOfJoiningTheLastOne) {
    // Two triangles with a move between them. Joined into one polygon they
    // would also cover the band between x = 20 and x = 30.
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(0.0f, 0.0f).lineTo(20.0f, 0.0f).lineTo(0.0f, 20.0f);
    path->moveTo(30.0f, 0.0f).lineTo(50.0f, 0.0f).lineTo(50.0f, 20.0f);
    fillPath(path);
    EXPECT_EQ(pixel(3, 3), kRed);
    EXPECT_EQ(pixel(47, 3), kRed);
    EXPECT_EQ(pixel(25, 2), kWhite);
    EXPECT_EQ(pixel(25, 15), kWhite);
}

TEST_F(PathConversionTest, PathWithoutLeadingMoveStartsAtTheOrigin) {
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->lineTo(20.0f, 0.0f).lineTo(20.0f, 20.0f).close(); // (0,0), (20,0), (20,20)
    fillPath(path);
    EXPECT_EQ(pixel(15, 5), kRed);
    EXPECT_EQ(pixel(5, 15), kWhite);
}

TEST_F(PathConversionTest, LineAfterCloseStartsFromTheLastPointDrawn) {
    // After the close the current point is (20, 20), not the figure's start
    // (0, 0); the next figure is the triangle (20,20), (40,20), (40,40).
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(0.0f, 0.0f).lineTo(20.0f, 0.0f).lineTo(20.0f, 20.0f).close();
    path->lineTo(40.0f, 20.0f).lineTo(40.0f, 40.0f).close();
    fillPath(path);
    EXPECT_EQ(pixel(35, 25), kRed);
    EXPECT_EQ(pixel(25, 35), kWhite);
}

TEST_F(PathConversionTest, CurveIsACubicBezierFromTheCurrentPoint) {
    // A closed curve bulging down to y = 30 at its middle (3/4 of the control
    // points' 40), over the chord y = 0.
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(0.0f, 0.0f).curveTo(0.0f, 40.0f, 40.0f, 40.0f, 40.0f, 0.0f).close();
    fillPath(path);
    EXPECT_EQ(pixel(20, 28), kRed);
    EXPECT_EQ(pixel(20, 32), kWhite);
    EXPECT_EQ(pixel(20, 2), kRed);
}

TEST_F(PathConversionTest, SubpathInsideAnotherLeavesAHole) {
    SmartPtr<Drawing::Path> path = rectPath(0.0f, 0.0f, 40.0f, 40.0f);
    path->moveTo(10.0f, 10.0f)
        .lineTo(30.0f, 10.0f)
        .lineTo(30.0f, 30.0f)
        .lineTo(10.0f, 30.0f)
        .close();
    fillPath(path);
    EXPECT_EQ(pixel(5, 5), kRed);
    EXPECT_EQ(pixel(20, 20), kWhite);
    savePng("path_even_odd_hole");
}

TEST_F(PathConversionTest, PathsOfMovesOnlyAndNullPathsDrawNothing) {
    SmartPtr<Drawing::Path> moves(new Drawing::Path());
    moves->moveTo(1.0f, 1.0f).moveTo(30.0f, 30.0f).close();
    fillPath(moves);
    fillPath(SmartPtr<Drawing::Path>(new Drawing::Path()));
    fillPath(SmartPtr<Drawing::Path>());
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

TEST_F(PathConversionTest, NullPathWithAGradientFillThrowsWhenItsBoundsAreRead) {
    SmartPtr<Drawing::Brush> gradient(new Drawing::LinearGradientBrush(
        0.0f, 0.0f, 1.0f, 0.0f, Drawing::GradientUnitsObjectBoundingBox,
        Drawing::GradientSpreadPad));
    context->setFill(gradient);
    EXPECT_THROW(context->drawPath(SmartPtr<Drawing::Path>()), Core::NullPointerException);
}

TEST_F(PathConversionTest, UnsupportedCommandKindsThrow) {
    for (int kind : {0, 1, 6}) {
        SmartPtr<Drawing::Path> path = rectPath(0.0f, 0.0f, 10.0f, 10.0f);
        Drawing::PathCommand command;
        command.kind = kind;
        path->addCommand(command);
        EXPECT_THROW(fillPath(path), Core::UnreacheableCodeException) << kind;
    }
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

} // namespace
} // namespace GraphicsTests
