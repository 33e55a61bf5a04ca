// Where fills land: pixel centres, smoothing, fill rules, compositing, NaN.

#include "PlatformTestSupport.h"

#include <cmath>
#include <limits>

namespace PlatformTests {
namespace {

using FillTest = PlatformTest;

// Bounding box of the pixels that are not white.
Rect paintedBox(Canvas& c) {
    const INT w = static_cast<INT>(c.bitmap->GetWidth()),
              h = static_cast<INT>(c.bitmap->GetHeight());
    // The minimums start past the last pixel and the maximums before the first, so the first
    // painted pixel sets all four. If nothing is painted, maxX stays at -1.
    INT minX = w, minY = h, maxX = -1, maxY = -1;
    for (INT y = 0; y < h; ++y) {
        for (INT x = 0; x < w; ++x) {
            if (c.at(x, y) != kWhite) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // Both ends are inclusive, hence the + 1. An unpainted canvas has to be caught first: at a
    // width of 32 the formula would give -1 - 32 + 1 = -32.
    return maxX < 0 ? Rect() : Rect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

TEST_F(FillTest, AliasedRectanglesCoverThePixelsWhoseCentresTheyContain) {
    struct Case {
        RectF rect;
        Rect pixels;
    };
    const Case cases[] = {
        {RectF(0, 0, 1, 1), Rect(0, 0, 1, 1)},
        {RectF(10, 10, 10, 10), Rect(10, 10, 10, 10)},
        {RectF(2.4f, 3.6f, 2.0f, 2.0f), Rect(3, 4, 2, 2)}, // centres 3,4 in x; 4,5 in y
        {RectF(20, 20, -5, -5), Rect(15, 15, 5, 5)},       // negative sizes are normalised
    };
    for (const Case& k : cases) {
        Canvas c(32, 32);
        SolidBrush red{Color(kRed)};
        ASSERT_EQ(c.graphics->FillRectangle(&red, k.rect), Ok);
        const Rect box = paintedBox(c);
        EXPECT_TRUE(box.Equals(k.pixels)) << k.rect.X << "," << k.rect.Y << " got " << box.X << ","
                                          << box.Y << " " << box.Width << "x" << box.Height;
        // The box alone would miss gaps inside it and pixels of another shade; the exact count of
        // pure red rules out both.
        EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kRed), k.pixels.Width * k.pixels.Height);
    }
}

TEST_F(FillTest, HalfPixelOffsetMovesCentresToHalfIntegers) {
    Canvas c(16, 16);
    c.graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    SolidBrush red{Color(kRed)};
    // With centres at i + 0.5, the span 2.4..4.4 takes pixels 2 and 3. Under the default mode the
    // same span would take 3 and 4.
    c.graphics->FillRectangle(&red, 2.4f, 2.4f, 2.0f, 2.0f); // centres 2.5, 3.5 inside
    EXPECT_TRUE(paintedBox(c).Equals(Rect(2, 2, 2, 2)));
}

TEST_F(FillTest, SmoothingModesTable) {
    struct Case {
        SmoothingMode mode;
        bool antialiased;
    };
    const Case cases[] = {{SmoothingModeDefault, false},    {SmoothingModeHighSpeed, false},
                          {SmoothingModeNone, false},       {SmoothingModeAntiAlias, true},
                          {SmoothingModeHighQuality, true}, {SmoothingModeAntiAlias8x8, true}};
    for (const Case& k : cases) {
        Canvas c(32, 32);
        ASSERT_EQ(c.graphics->SetSmoothingMode(k.mode), Ok);
        EXPECT_EQ(c.graphics->GetSmoothingMode(), k.mode);
        SolidBrush black{Color(kBlack)};
        c.graphics->FillRectangle(&black, 10.0f, 10.0f, 10.0f, 10.0f);
        // Pixel i covers [i - 0.5, i + 0.5]: anti-aliased, the rectangle
        // [10, 20] half-covers pixels 10 and 20 on every side; aliased, it
        // covers 10..19 exactly.
        const ARGB edge = c.at(10, 15);
        EXPECT_EQ(c.at(15, 15), kBlack);
        EXPECT_EQ(c.at(9, 15), kWhite);
        if (k.antialiased) {
            // Half-covered black over white should come out near 127 in each channel, so reading
            // the lowest one is enough. The wide limits leave room for differences in how coverage
            // is computed.
            const unsigned grey = edge & 0xFF;
            EXPECT_GT(grey, 90u) << k.mode;
            EXPECT_LT(grey, 170u) << k.mode;
            EXPECT_EQ(c.at(20, 15), edge) << "all four edges blur alike";
            EXPECT_EQ(c.at(15, 10), edge);
            EXPECT_EQ(c.at(15, 20), edge);
        } else {
            EXPECT_EQ(edge, kBlack) << k.mode;
            // The aliased rectangle includes its left edge pixel, 10, and ends at 19, so it stays
            // ten pixels wide.
            EXPECT_EQ(c.at(19, 15), kBlack);
            EXPECT_EQ(c.at(20, 15), kWhite);
        }
    }
}

TEST_F(FillTest, AlternateLeavesNestedHoleWindingFillsIt) {
    for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
        Canvas c(40, 40);
        GraphicsPath path(mode);
        path.AddRectangle(RectF(5, 5, 30, 30));
        path.AddRectangle(RectF(15, 15, 10, 10)); // same orientation: winding 2 inside
        SolidBrush red{Color(kRed)};
        ASSERT_EQ(c.graphics->FillPath(&red, &path), Ok);
        EXPECT_EQ(c.at(8, 8), kRed);
        // The point (20, 20) lies in both squares. Alternate counts two crossings, an even number,
        // and leaves it out; winding sums them to 2, which is not zero, and fills it.
        EXPECT_EQ(c.at(20, 20), mode == FillModeAlternate ? kWhite : kRed) << mode;
        EXPECT_EQ(c.at(38, 38), kWhite);
    }
}

TEST_F(FillTest, OpenFiguresAreClosedForFilling) {
    Canvas c(20, 20);
    GraphicsPath path;
    path.AddLine(2.0f, 2.0f, 17.0f, 2.0f);
    // Starts where the first line ended, so both lines belong to one figure. Filling adds the
    // missing edge from (17, 17) back to (2, 2): (15, 5) is above that diagonal and painted, (4,
    // 15) is below it and is not.
    path.AddLine(17.0f, 2.0f, 17.0f, 17.0f); // triangle, never closed
    SolidBrush red{Color(kRed)};
    c.graphics->FillPath(&red, &path);
    EXPECT_EQ(c.at(15, 5), kRed);
    EXPECT_EQ(c.at(4, 15), kWhite);
}

TEST_F(FillTest, EllipseFillsItsBox) {
    Canvas c(40, 40);
    SolidBrush red{Color(kRed)};
    // The centre is (20, 15) and the radii are 10 and 5. For (11, 11) the ellipse equation gives
    // 0.81 + 0.64 = 1.45, more than 1, so it is outside, while (11, 15) gives 0.81 and is inside.
    c.graphics->FillEllipse(&red, 10.0f, 10.0f, 20.0f, 10.0f);
    EXPECT_EQ(c.at(20, 15), kRed);
    EXPECT_EQ(c.at(11, 15), kRed);
    EXPECT_EQ(c.at(29, 15), kRed);
    EXPECT_EQ(c.at(11, 11), kWhite) << "corner of the box is outside the ellipse";
    EXPECT_EQ(c.at(9, 15), kWhite);
    EXPECT_EQ(c.at(31, 15), kWhite);
    EXPECT_EQ(c.at(20, 9), kWhite);
    EXPECT_EQ(c.at(20, 21), kWhite);
}

TEST_F(FillTest, TranslucentFillBlendsOverAndSourceCopyReplaces) {
    Canvas c(10, 10);
    SolidBrush half(Color(128, 255, 0, 0));
    c.graphics->FillRectangle(&half, 0.0f, 0.0f, 5.0f, 10.0f);
    const ARGB blended = c.at(2, 2);
    EXPECT_EQ(blended >> 24, 255u);
    EXPECT_EQ((blended >> 16) & 0xFF, 255u);
    // White's blue of 255 is weighted by 1 - 128/255, which gives 127; the tolerance allows for
    // rounding. Red stays at 255 because both colours have it in full, and alpha stays at 255
    // because the canvas was opaque.
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 2);
    // Applies to later drawing only, so the right half takes the brush colour with its alpha of
    // 128 and nothing of the white below. Red still reads 255, not scaled down by the alpha.
    c.graphics->SetCompositingMode(CompositingModeSourceCopy);
    c.graphics->FillRectangle(&half, 5.0f, 0.0f, 5.0f, 10.0f);
    const ARGB copied = c.at(7, 2);
    EXPECT_EQ(copied >> 24, 128u);
    EXPECT_EQ((copied >> 16) & 0xFF, 255u);
    EXPECT_EQ(copied & 0xFFFF, 0u);
}

TEST_F(FillTest, NonFiniteCoordinatesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Canvas c(16, 16);
    SolidBrush red{Color(kRed)};
    EXPECT_EQ(c.graphics->FillRectangle(&red, nan, 0.0f, 5.0f, 5.0f), InvalidParameter);
    EXPECT_EQ(c.graphics->FillEllipse(&red, 0.0f, 0.0f, inf, 5.0f), InvalidParameter);
    GraphicsPath path;
    EXPECT_EQ(path.AddLine(0.0f, 0.0f, nan, 3.0f), InvalidParameter);
    // The rejected line must add nothing, not even its finite first point.
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(c.graphics->ScaleTransform(nan, 1.0f), InvalidParameter);
    EXPECT_EQ(c.graphics->SetClip(RectF(0, 0, inf, 1)), InvalidParameter);
    // A singular transform is accepted and draws nothing.
    EXPECT_EQ(c.graphics->ScaleTransform(0.0f, 1.0f), Ok);
    EXPECT_EQ(c.graphics->FillRectangle(&red, 0.0f, 0.0f, 5.0f, 5.0f), Ok);
    // Needed before the last fill, which would otherwise still be drawn through the singular scale
    // and leave no pixels.
    c.graphics->ResetTransform();
    // All 16 x 16 pixels are still white, so neither the rejected calls nor the singular fill left
    // a mark.
    EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kWhite), 256);
    // The surface still works afterwards.
    EXPECT_EQ(c.graphics->FillRectangle(&red, 0.0f, 0.0f, 2.0f, 2.0f), Ok);
    EXPECT_EQ(c.at(1, 1), kRed);
}

TEST_F(FillTest, SceneLooksRight) {
    Canvas c(120, 80);
    c.graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush red{Color(kRed)}, blue{Color(200, 0, 0, 255)};
    c.graphics->FillEllipse(&red, 10.0f, 10.0f, 60.0f, 40.0f);
    c.graphics->TranslateTransform(40.0f, 20.0f);
    // Goes in front of the translation, so the rectangle turns about its own corner, at device
    // (40, 20).
    c.graphics->RotateTransform(20.0f);
    c.graphics->FillRectangle(&blue, 0.0f, 0.0f, 60.0f, 30.0f);
    EXPECT_FALSE(writePng(c.bitmap->GetNativeBitmap(), "platform_fill_scene").empty());
    // Inside the ellipse, whose centre is (40, 30) with radii 30 and 20, and to the left of the
    // turned rectangle, so the red there is unblended.
    EXPECT_EQ(c.at(20, 30), kRed);
}

} // namespace
} // namespace PlatformTests
