// Filled rectangles, ellipses and paths: where their edges land and what
// colour and alpha they paint.
#include "graphics/SurfaceFixture.h"

#include <cmath>

namespace GraphicsTests {
namespace {

using ShapeFillTest = SurfaceTest;

TEST_F(ShapeFillTest, RectangleCoversExactlyItsPixels) {
    context->setFill(solidFill(255, 0, 0));
    context->drawRectangle(10.0f, 10.0f, 10.0f, 5.0f, 8.0f, 8.0f); // radii are not used
    EXPECT_EQ(countOtherThan(kRed, 10, 10, 19, 14), 0);
    EXPECT_EQ(pixel(9, 12), kWhite);
    EXPECT_EQ(pixel(20, 12), kWhite);
    EXPECT_EQ(pixel(15, 9), kWhite);
    EXPECT_EQ(pixel(15, 15), kWhite);
    EXPECT_EQ(pixel(10, 10), kRed); // square corner
}

TEST_F(ShapeFillTest, EllipseFillsTheBoxAroundItsCentre) {
    context->setFill(solidFill(255, 0, 0));
    context->drawEllipse(30.0f, 24.0f, 20.0f, 10.0f); // box (10, 14) to (50, 34)
    EXPECT_EQ(pixel(30, 24), kRed);
    EXPECT_EQ(pixel(12, 24), kRed);
    EXPECT_EQ(pixel(48, 24), kRed);
    EXPECT_EQ(pixel(30, 15), kRed);
    EXPECT_EQ(pixel(30, 33), kRed);
    EXPECT_EQ(pixel(8, 24), kWhite);
    EXPECT_EQ(pixel(52, 24), kWhite);
    EXPECT_EQ(pixel(30, 12), kWhite);
    EXPECT_EQ(pixel(11, 15), kWhite); // the box's corner is outside the ellipse
    savePng("ellipse_fill");
}

class TransparentSurfaceTest : public SurfaceTest {
protected:
    TransparentSurfaceTest() : SurfaceTest(16, 16, Gdiplus::PixelFormat32bppARGB) {
        graphics->Clear(Gdiplus::Color(0x00000000u));
    }
};

TEST_F(TransparentSurfaceTest, OpacityBecomesTheTruncatedAlpha) {
    struct Case {
        float opacity;
        BYTE alpha;
    };
    // Not clamped: 1.5 gives 382, whose low byte is 126. A non-finite
    // opacity gives no alpha at all (and no undefined conversion).
    const Case cases[] = {{1.0f, 255}, {0.5f, 127}, {0.25f, 63},
                          {0.0f, 0},   {1.5f, 126}, {std::nanf(""), 0}};
    int x = 0;
    for (const Case& c : cases) {
        context->setFill(solidFill(0, 0, 255, c.opacity));
        context->drawRectangle(static_cast<float>(x), 0.0f, 2.0f, 2.0f, 0.0f, 0.0f);
        Gdiplus::Color painted;
        ASSERT_EQ(bitmap->GetPixel(x, 0, &painted), Gdiplus::Ok);
        EXPECT_EQ(painted.GetA(), c.alpha) << c.opacity;
        if (c.alpha != 0) {
            EXPECT_EQ(painted.GetB(), 255) << c.opacity;
        }
        x += 3;
    }
}

} // namespace
} // namespace GraphicsTests
