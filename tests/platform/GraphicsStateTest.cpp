// Graphics defaults, page units, transforms and the saved-state stack.

#include "PlatformTestSupport.h"

namespace PlatformTests {
namespace {

using GraphicsStateTest = PlatformTest;

// Elements come in the order m11, m12, m21, m22, dx, dy, so "element 4" in a failure is the x
// offset. The ASSERT leaves only this helper: the calling test carries on after it fails.
void expectElements(const Matrix& m, const REAL (&want)[6]) {
    REAL got[6] = {};
    ASSERT_EQ(m.GetElements(got), Ok);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(got[i], want[i]) << "element " << i;
    }
}

TEST_F(GraphicsStateTest, NewGraphicsHasGdiplusDefaults) {
    Bitmap bitmap(10, 10, PixelFormat24bppRGB);
    // The two resolutions differ so that mixing up the x and y values would show.
    bitmap.SetResolution(150.0f, 300.0f);
    Graphics g(&bitmap);
    ASSERT_EQ(g.GetLastStatus(), Ok);
    EXPECT_EQ(g.GetPageUnit(), UnitDisplay);
    EXPECT_FLOAT_EQ(g.GetPageScale(), 1.0f);
    EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeNone);
    EXPECT_EQ(g.GetPixelOffsetMode(), PixelOffsetModeDefault);
    EXPECT_EQ(g.GetTextRenderingHint(), TextRenderingHintSystemDefault);
    EXPECT_EQ(g.GetInterpolationMode(), InterpolationModeBilinear);
    EXPECT_FLOAT_EQ(g.GetDpiX(), 150.0f);
    EXPECT_FLOAT_EQ(g.GetDpiY(), 300.0f);
    // Starts as anything but the identity, so the check below proves that GetTransform overwrote
    // it.
    Matrix m(2, 0, 0, 2, 5, 5);
    g.GetTransform(&m);
    EXPECT_TRUE(m.IsIdentity());
    RectF clip;
    g.GetClipBounds(&clip);
    // The infinite clip runs from -2^22 to 2^22 on both axes: 8388608 is its width, not its right
    // edge.
    EXPECT_TRUE(clip.Equals(RectF(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f)));
    EXPECT_EQ(g.SetPageUnit(UnitWorld), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
}

TEST_F(GraphicsStateTest, PageUnitsScaleByResolution) {
    struct Case {
        Unit unit;
        REAL scale;
        REAL coordinate; // world x that must land on device x = 60 at 120 dpi
    };
    // 60 pixels at 120 dpi are half an inch: 36 of 72 points, 150 of 300 document units, 12.7 of
    // 25.4 mm. UnitPixel ignores the resolution, and the last case reaches 60 as 30 * 2 through
    // the page scale.
    const Case cases[] = {{UnitPixel, 1.0f, 60.0f},      {UnitPoint, 1.0f, 36.0f},
                          {UnitInch, 1.0f, 0.5f},        {UnitDocument, 1.0f, 150.0f},
                          {UnitMillimeter, 1.0f, 12.7f}, {UnitPixel, 2.0f, 30.0f}};
    for (const Case& k : cases) {
        Bitmap bitmap(100, 10, PixelFormat32bppARGB);
        bitmap.SetResolution(120.0f, 120.0f);
        Graphics g(&bitmap);
        g.Clear(Color(kWhite));
        ASSERT_EQ(g.SetPageUnit(k.unit), Ok);
        g.SetPageScale(k.scale);
        SolidBrush red{Color(kRed)};
        // A rectangle from 0 to the coordinate covers device pixels 0..59.
        g.FillRectangle(&red, 0.0f, 0.0f, k.coordinate, 1000.0f);
        // The two pixels on either side of x = 60 pin the edge: a scale too small leaves 59 white,
        // one too large turns 60 red.
        EXPECT_EQ(pixelOf(bitmap.GetNativeBitmap(), 59, 5), kRed) << k.unit;
        EXPECT_EQ(pixelOf(bitmap.GetNativeBitmap(), 60, 5), kWhite) << k.unit;
    }
}

TEST_F(GraphicsStateTest, PrependActsFirstAppendActsLast) {
    Bitmap bitmap(4, 4);
    Graphics g(&bitmap);
    g.TranslateTransform(10.0f, 0.0f);
    g.ScaleTransform(2.0f, 3.0f); // prepend: scale first, then translate
    Matrix m;
    g.GetTransform(&m);
    // A point maps to (2x + 10, 3y): the translation is applied after the scale and stays 10.
    expectElements(m, {2, 0, 0, 3, 10, 0});
    g.ResetTransform();
    g.TranslateTransform(10.0f, 0.0f);
    g.ScaleTransform(2.0f, 3.0f, MatrixOrderAppend); // translate first, then scale
    g.GetTransform(&m);
    // Here x becomes (x + 10) * 2 = 2x + 20, so the offset is scaled too.
    expectElements(m, {2, 0, 0, 3, 20, 0});
    Matrix shear(1, 0, 1, 1, 0, 0);
    g.ResetTransform();
    g.TranslateTransform(0.0f, 5.0f);
    g.MultiplyTransform(&shear, MatrixOrderAppend); // (x, y+5) sheared: x' = x + y + 5
    PointF p(1.0f, 1.0f);
    g.GetTransform(&m);
    m.TransformPoints(&p);
    // (1, 1) moves to (1, 6), then shears to (1 + 6, 6). Prepending the shear would give (2, 6)
    // instead, so x tells the orders apart.
    EXPECT_FLOAT_EQ(p.X, 7.0f);
    EXPECT_FLOAT_EQ(p.Y, 6.0f);
}

TEST_F(GraphicsStateTest, RestorePopsThatStateAndEveryNewerOne) {
    Bitmap bitmap(40, 40);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // This state holds smoothing on, no transform and the infinite clip; the changes below must
    // all be undone by restoring it.
    const GraphicsState first = g.Save();
    g.TranslateTransform(5.0f, 5.0f);
    g.SetClip(RectF(0, 0, 10, 10));
    g.SetSmoothingMode(SmoothingModeNone);
    const GraphicsState second = g.Save();
    g.ScaleTransform(3.0f, 3.0f);
    g.SetPageUnit(UnitPoint);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);

    ASSERT_EQ(g.Restore(first), Ok);
    Matrix m;
    g.GetTransform(&m);
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_EQ(g.GetPageUnit(), UnitDisplay);
    EXPECT_EQ(g.GetPixelOffsetMode(), PixelOffsetModeDefault);
    // The clip set above covered device 5 to 15 because of the translation, so this point is
    // visible only if the clip was restored as well.
    EXPECT_TRUE(g.IsVisible(30.0f, 30.0f)) << "clip restored to infinite";

    // second was newer than first: it is gone, restoring it changes nothing.
    g.SetSmoothingMode(SmoothingModeHighQuality);
    EXPECT_EQ(g.Restore(second), Ok);
    EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeHighQuality);
    EXPECT_EQ(g.Restore(first), Ok) << "used ids are accepted and ignored";
    EXPECT_EQ(g.Restore(12345), Ok);
    EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeHighQuality);
}

TEST_F(GraphicsStateTest, RestoringAnOlderStateKeepsTheStackBelowIt) {
    Bitmap bitmap(4, 4);
    Graphics g(&bitmap);
    const GraphicsState outer = g.Save();
    g.TranslateTransform(1.0f, 0.0f);
    const GraphicsState middle = g.Save();
    g.TranslateTransform(1.0f, 0.0f);
    // The id is dropped on purpose: this state only has to lie above middle when middle is
    // restored.
    g.Save();
    g.TranslateTransform(1.0f, 0.0f);
    g.Restore(middle);
    Matrix m;
    g.GetTransform(&m);
    // The states were saved at offsets 0, 1 and 2 and the current offset is 3. Restoring middle
    // gives 1 and must leave outer in place for the next restore, which gives 0.
    EXPECT_FLOAT_EQ(m.OffsetX(), 1.0f);
    g.Restore(outer);
    g.GetTransform(&m);
    EXPECT_FLOAT_EQ(m.OffsetX(), 0.0f);
}

TEST_F(GraphicsStateTest, ModeSettersRejectOutOfRangeValues) {
    Bitmap bitmap(4, 4);
    Graphics g(&bitmap);
    EXPECT_EQ(g.SetSmoothingMode(SmoothingModeInvalid), InvalidParameter);
    // Volatile keeps the compiler from seeing constants in the casts. 5 is one past
    // PixelOffsetModeHalf, 6 one past TextRenderingHintClearTypeGridFit.
    volatile int six = 6, five = 5;
    EXPECT_EQ(g.SetSmoothingMode(static_cast<SmoothingMode>(six)), InvalidParameter);
    EXPECT_EQ(g.SetPixelOffsetMode(static_cast<PixelOffsetMode>(five)), InvalidParameter);
    EXPECT_EQ(g.SetTextRenderingHint(static_cast<TextRenderingHint>(six)), InvalidParameter);
    // Contrast runs from 0 to 12, so this is the first value above the range.
    EXPECT_EQ(g.SetTextContrast(13), InvalidParameter);
    EXPECT_EQ(g.SetPageScale(0.0f), InvalidParameter);
    // The highest valid hint must still be accepted, which pins the limit from the other side.
    EXPECT_EQ(g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit), Ok);
    EXPECT_EQ(g.GetTextRenderingHint(), TextRenderingHintClearTypeGridFit);
    // The rejected calls above must have left the default mode untouched.
    EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeNone);
}

} // namespace
} // namespace PlatformTests
