// Linear and radial gradient fills: stops, units, spread methods, the pad
// emulation and the covering ellipse, read back from the pixels.
#include "graphics/SurfaceFixture.h"

#include "Drawing/GradientBrush.h"

#include <cstdlib>

namespace GraphicsTests {
namespace {

SmartPtr<Drawing::Color> rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b));
}

SmartPtr<Drawing::LinearGradientBrush> linear(float x1, float y1, float x2, float y2, int units,
                                              int spread) {
    SmartPtr<Drawing::LinearGradientBrush> brush(
        new Drawing::LinearGradientBrush(x1, y1, x2, y2, units, spread));
    return brush;
}

// Red at offset 0, blue at offset 1 unless given otherwise.
template <class B> SmartPtr<B> redToBlue(SmartPtr<B> brush, float first = 0.0f, float last = 1.0f) {
    brush->addStop(first, rgb(255, 0, 0), 1.0f);
    brush->addStop(last, rgb(0, 0, 255), 1.0f);
    return brush;
}

class GradientFillTest : public SurfaceTest {
protected:
    GradientFillTest() : SurfaceTest(80, 60) {}

    void fillRect(SmartPtr<Drawing::Brush> brush, float x, float y, float w, float h) {
        context->setFill(brush);
        context->drawRectangle(x, y, w, h, 0.0f, 0.0f);
    }
    // Within tolerance of an expected colour (gradients interpolate).
    ::testing::AssertionResult near(int x, int y, ARGB expected, int tolerance = 4) {
        const ARGB got = pixel(x, y);
        for (int shift : {0, 8, 16, 24}) {
            const int a = static_cast<int>((got >> shift) & 0xFF);
            const int b = static_cast<int>((expected >> shift) & 0xFF);
            if (std::abs(a - b) > tolerance) {
                return ::testing::AssertionFailure()
                       << std::hex << "at " << std::dec << x << ", " << y << std::hex << ": 0x"
                       << got << " instead of 0x" << expected;
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(GradientFillTest, FewerThanTwoStopsGiveSolidFills) {
    fillRect(linear(0, 0, 1, 0, 0, 0), 0.0f, 0.0f, 20.0f, 20.0f); // no stops: transparent
    EXPECT_EQ(pixel(10, 10), kWhite);
    SmartPtr<Drawing::LinearGradientBrush> one = linear(0, 0, 1, 0, 0, 0);
    one->addStop(0.3f, rgb(255, 0, 0), 1.0f);
    fillRect(one, 30.0f, 0.0f, 20.0f, 20.0f);
    EXPECT_EQ(countOtherThan(kRed, 30, 0, 49, 19), 0);

    SmartPtr<Drawing::RadialGradientBrush> radial(new Drawing::RadialGradientBrush(0, 0, 1, 0, 0));
    radial->addStop(0.5f, rgb(0, 0, 255), 1.0f);
    fillRect(radial, 0.0f, 30.0f, 20.0f, 20.0f);
    EXPECT_EQ(countOtherThan(kBlue, 0, 30, 19, 49), 0);
}

TEST_F(GradientFillTest, PadContinuesTheEndColoursOverTheBounds) {
    // User space from x = 20 to x = 60 across a rectangle from 0 to 80.
    fillRect(redToBlue(linear(20, 0, 60, 0, 1, Drawing::GradientSpreadPad)), 0, 0, 80, 20);
    EXPECT_TRUE(near(2, 10, kRed));
    EXPECT_TRUE(near(19, 10, kRed, 8));
    EXPECT_TRUE(near(40, 10, 0xFF800080, 8));
    EXPECT_TRUE(near(61, 10, kBlue, 8));
    EXPECT_TRUE(near(78, 10, kBlue));
    savePng("gradient_pad");
}

TEST_F(GradientFillTest, RepeatTilesAndReflectMirrors) {
    // Stops at 0.25 and 0.75 of a 40-unit vector: first colour up to 10,
    // last from 30 to 40, then the pattern again (repeat) or mirrored (reflect).
    fillRect(redToBlue(linear(0, 0, 40, 0, 1, Drawing::GradientSpreadRepeat), 0.25f, 0.75f), 0, 0,
             80, 20);
    EXPECT_TRUE(near(5, 10, kRed));
    EXPECT_TRUE(near(35, 10, kBlue));
    EXPECT_TRUE(near(45, 10, kRed)); // the next tile starts red again

    fillRect(redToBlue(linear(0, 0, 40, 0, 1, Drawing::GradientSpreadReflect), 0.25f, 0.75f), 0, 30,
             80, 20);
    EXPECT_TRUE(near(5, 40, kRed));
    EXPECT_TRUE(near(35, 40, kBlue));
    EXPECT_TRUE(near(45, 40, kBlue)); // mirrored: the next tile starts blue
    EXPECT_TRUE(near(75, 40, kRed));
    savePng("gradient_repeat_reflect");
}

TEST_F(GradientFillTest, BoundingBoxUnitsFollowTheShape) {
    // (0, 0) to (0, 1): top to bottom of each rectangle.
    SmartPtr<Drawing::Brush> vertical =
        redToBlue(linear(0, 0, 0, 1, Drawing::GradientUnitsObjectBoundingBox, 0));
    fillRect(vertical, 10, 10, 20, 40);
    EXPECT_TRUE(near(20, 11, kRed, 16));
    EXPECT_TRUE(near(20, 48, kBlue, 16));
    EXPECT_TRUE(near(20, 30, 0xFF800080, 10));
}

TEST_F(GradientFillTest, DiagonalBoundingBoxBandsRunAlongTheOtherDiagonal) {
    // A 60 x 30 box: equal colour along the line from (0, 30) to (60, 0).
    fillRect(redToBlue(linear(0, 0, 1, 1, Drawing::GradientUnitsObjectBoundingBox, 0)), 0, 0, 60,
             30);
    const ARGB middle = pixel(30, 15);
    EXPECT_TRUE(near(10, 25, middle, 10));
    EXPECT_TRUE(near(50, 5, middle, 10));
    EXPECT_TRUE(near(1, 1, kRed, 16));
    EXPECT_TRUE(near(58, 28, kBlue, 16));
    savePng("gradient_diagonal_bbox");
}

TEST_F(GradientFillTest, LaterShapesShareTheBrushBuiltForTheFirst) {
    // Built for the first box (x 0 to 20), the ramp repeats beyond it: at
    // x = 55 it is 3/4 of the way, where a ramp over the second box (50 to
    // 60) would be half way.
    context->setFill(redToBlue(
        linear(0, 0, 1, 0, Drawing::GradientUnitsObjectBoundingBox, Drawing::GradientSpreadPad)));
    context->drawRectangle(0, 0, 20, 10, 0, 0);
    context->drawRectangle(50, 20, 10, 10, 0, 0);
    EXPECT_TRUE(near(55, 25, 0xFF4000BF, 8));
}

TEST_F(GradientFillTest, PathFillsUseThePathsBoundingBox) {
    SmartPtr<Drawing::Path> path = rectPath(40.0f, 0.0f, 40.0f, 20.0f);
    context->setFill(redToBlue(
        linear(0, 0, 1, 0, Drawing::GradientUnitsObjectBoundingBox, Drawing::GradientSpreadPad)));
    context->drawPath(path);
    EXPECT_TRUE(near(41, 10, kRed, 16));
    EXPECT_TRUE(near(78, 10, kBlue, 16));
}

TEST_F(GradientFillTest, RadialStopsRunFromTheCentreToTheCircleAndBeyond) {
    SmartPtr<Drawing::RadialGradientBrush> radial(
        new Drawing::RadialGradientBrush(40, 30, 20, 1, Drawing::GradientSpreadRepeat));
    fillRect(redToBlue(radial), 0, 0, 80, 60);
    EXPECT_TRUE(near(40, 30, kRed, 12));
    EXPECT_TRUE(near(40, 40, 0xFF800080, 24)); // half way out
    EXPECT_TRUE(near(62, 30, kBlue, 8));       // past the circle: the last colour
    EXPECT_TRUE(near(1, 1, kBlue, 8));         // the corners are covered too
    EXPECT_TRUE(near(78, 58, kBlue, 8));
    savePng("gradient_radial");
}

TEST_F(GradientFillTest, RadialInBoundingBoxUnitsIsAnEllipseOfTheBox) {
    SmartPtr<Drawing::RadialGradientBrush> radial(new Drawing::RadialGradientBrush(
        0.5f, 0.5f, 1.0f, Drawing::GradientUnitsObjectBoundingBox, 0));
    fillRect(redToBlue(radial), 0, 10, 80, 40); // rx 40, ry 20 about (40, 30)
    EXPECT_TRUE(near(40, 30, kRed, 12));
    // Half way along each axis: the same colour.
    const ARGB halfX = pixel(60, 30);
    EXPECT_TRUE(near(40, 40, halfX, 24));
    savePng("gradient_radial_bbox");
}

TEST_F(GradientFillTest, DegenerateRadialMatricesPaintTheLastColour) {
    // A quarter turn has nothing on the diagonal: both radii become 0.
    SmartPtr<Drawing::RadialGradientBrush> turned(
        new Drawing::RadialGradientBrush(40, 30, 20, 1, 0));
    turned->setMatrix(Drawing::Matrix(0, 1, -1, 0, 70, -10));
    fillRect(redToBlue(turned), 0, 0, 30, 30);
    EXPECT_TRUE(near(15, 15, kBlue, 8));

    // Flattened in y only: the covering ellipse would be unbounded.
    SmartPtr<Drawing::RadialGradientBrush> flat(new Drawing::RadialGradientBrush(40, 30, 20, 1, 0));
    flat->setMatrix(Drawing::Matrix(1, 0, 0, 0, 0, 0));
    fillRect(redToBlue(flat), 40, 0, 30, 30);
    EXPECT_EQ(countOtherThan(kBlue, 40, 0, 69, 29), 0);
}

} // namespace
} // namespace GraphicsTests
