// Contracts every flat function shares: start-up, NULL objects, wrapper status.

#include "PlatformTestSupport.h"

#include <functional>
#include <vector>

namespace PlatformTests {
namespace {

using ApiContractTest = PlatformTest;

// This case uses no fixture, because its first calls must find the library not yet started. The
// refused calls must also leave the out pointer null.
TEST(ApiStartupTest, CallsBeforeStartupAnswerNotInitialized) {
    GpMatrix* m = nullptr;
    EXPECT_EQ(GdipCreateMatrix(&m), GdiplusNotInitialized);
    EXPECT_EQ(m, nullptr);
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &b),
              GdiplusNotInitialized);

    // Three refused start-ups come first: an unknown version, no input at all, and a suppressed
    // background thread without an output block. None of them may count as a start, and the same
    // token is then used for the one that succeeds.
    ULONG_PTR token = 0;
    GdiplusStartupInput bad;
    bad.GdiplusVersion = 3;
    EXPECT_EQ(GdiplusStartup(&token, &bad, nullptr), UnsupportedGdiplusVersion);
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    // TRUE suppresses the background thread. The caller must then receive the notification hooks,
    // which is why the same input fails without an output block and passes with one.
    GdiplusStartupInput quiet(nullptr, TRUE);
    EXPECT_EQ(GdiplusStartup(&token, &quiet, nullptr), InvalidParameter) << "output required";
    GdiplusStartupOutput out{};
    ASSERT_EQ(GdiplusStartup(&token, &quiet, &out), Ok);
    ASSERT_NE(out.NotificationHook, nullptr);
    EXPECT_EQ(GdipCreateMatrix(&m), Ok);
    // The matrix goes before the shutdown, while the library that made it is still running. The
    // last create call is checked for its status only.
    GdipDeleteMatrix(m);
    GdiplusShutdown(token);
    EXPECT_EQ(GdipCreateMatrix(&m), GdiplusNotInitialized);
}

// Each call lacks at least one object or result pointer. Where a function appears twice, the null
// moves: GdipSaveGraphics gets a good graphics with no result pointer, then a good result pointer
// with no graphics, so each argument's check is seen alone. The 4 x 4 bitmap starts with 16 pixels
// of value 0, so a count of 16 at the end means no call painted.
TEST_F(ApiContractTest, NullObjectsAnswerInvalidParameter) {
    Bitmap bitmap(4, 4);
    Graphics graphics(&bitmap);
    SolidBrush brush{Color(kRed)};
    GraphicsPath path;
    GpGraphics* g = graphics.GetNativeGraphics();
    GpBrush* br = brush.GetNativeBrush();
    GpPath* p = path.GetNativePath();
    REAL r = 0;
    ARGB argb = 0;
    INT i = 0;
    UINT u = 0;
    BOOL flag = FALSE;
    RectF rect;
    GraphicsState state = 0;
    // The lambdas capture the locals by reference, so they have to run while those are in scope.
    // They are only stored here and run in the loop below.
    const std::vector<std::function<Status()>> calls = {
        [&] { return GdipFillRectangle(nullptr, br, 0, 0, 1, 1); },
        [&] { return GdipFillRectangle(g, nullptr, 0, 0, 1, 1); },
        [&] { return GdipFillPath(g, br, nullptr); },
        [&] { return GdipFillEllipse(g, nullptr, 0, 0, 1, 1); },
        [&] { return GdipGraphicsClear(nullptr, 0); },
        [&] { return GdipSetClipRect(nullptr, 0, 0, 1, 1, CombineModeReplace); },
        [&] { return GdipSetClipRegion(g, nullptr, CombineModeReplace); },
        [&] { return GdipSetClipPath(g, nullptr, CombineModeReplace); },
        [&] { return GdipGetClipBounds(g, nullptr); },
        [&] { return GdipSaveGraphics(g, nullptr); },
        [&] { return GdipSaveGraphics(nullptr, &state); },
        [&] { return GdipRestoreGraphics(nullptr, 1); },
        [&] { return GdipSetSmoothingMode(nullptr, SmoothingModeNone); },
        [&] { return GdipMultiplyWorldTransform(g, nullptr, MatrixOrderPrepend); },
        [&] { return GdipGetDpiX(nullptr, &r); },
        [&] { return GdipIsVisiblePoint(g, 0, 0, nullptr); },
        [&] { return GdipAddPathLine(nullptr, 0, 0, 1, 1); },
        [&] { return GdipGetPointCount(p, nullptr); },
        [&] { return GdipGetPathWorldBounds(nullptr, &rect, nullptr, nullptr); },
        [&] { return GdipCreateRegionPath(nullptr, nullptr); },
        [&] { return GdipCombineRegionRect(nullptr, &rect, CombineModeUnion); },
        [&] { return GdipIsVisibleRegionPoint(nullptr, 0, 0, nullptr, &flag); },
        [&] { return GdipGetSolidFillColor(nullptr, &argb); },
        [&] { return GdipDeleteBrush(nullptr); },
        [&] { return GdipDeletePath(nullptr); },
        [&] { return GdipDeleteMatrix(nullptr); },
        [&] { return GdipDeleteRegion(nullptr); },
        [&] { return GdipDeleteGraphics(nullptr); },
        [&] { return GdipDisposeImage(nullptr); },
        [&] { return GdipGetImageWidth(nullptr, &u); },
        [&] { return GdipBitmapGetPixel(nullptr, 0, 0, &argb); },
        [&] {
            return GdipBitmapLockBits(nullptr, nullptr, ImageLockModeRead, PixelFormat32bppARGB,
                                      nullptr);
        },
        [&] { return GdipGetImagePaletteSize(nullptr, &i); },
        [&] { return GdipSetImagePalette(bitmap.GetNativeImage(), nullptr); },
        [&] { return GdipCloneBitmapAreaI(0, 0, 1, 1, PixelFormat32bppARGB, nullptr, nullptr); },
        [&] { return GdipGetImageGraphicsContext(nullptr, nullptr); },
        [&] { return GdipCreatePen1(0, 1, UnitWorld, nullptr); },
        [&] { return GdipSetPenDashArray(nullptr, &r, 1); },
    };
    // The number in a failure message counts from 0 in list order: call #0 is GdipFillRectangle
    // without a graphics. Adding a call in the middle shifts the numbers after it.
    for (size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k](), InvalidParameter) << "call #" << k;
    }
    // Nothing was drawn or changed by the refused calls.
    EXPECT_EQ(countPixels(bitmap.GetNativeBitmap(), 0), 16);
    EXPECT_EQ(path.GetPointCount(), 0);
}

// A constructor cannot return a status, so the wrapper stores its failures until GetLastStatus
// reads and clears them.
TEST_F(ApiContractTest, WrapperKeepsTheLastFailureUntilAsked) {
    Bitmap bitmap(4, 4);
    Graphics g(&bitmap);
    EXPECT_EQ(g.GetLastStatus(), Ok);
    EXPECT_EQ(g.SetPageUnit(UnitWorld), InvalidParameter);
    EXPECT_EQ(g.SetPageUnit(UnitPixel), Ok); // success leaves the failure in place
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), Ok) << "reading resets";

    // A width of 0 makes creation fail, which leaves the wrapper without a native bitmap.
    Bitmap tooBig(0, 4);
    EXPECT_EQ(tooBig.GetNativeBitmap(), nullptr);
    EXPECT_EQ(tooBig.GetLastStatus(), InvalidParameter);
    // The read above cleared the constructor's failure, so the InvalidParameter found next was
    // recorded by GetWidth itself, which answers 0 without a native bitmap.
    EXPECT_EQ(tooBig.GetWidth(), 0u);
    EXPECT_EQ(tooBig.GetLastStatus(), InvalidParameter);
}

// Objects are deleted through base pointers here, so Image and Brush need virtual destructors.
// Order matters too: the graphics is deleted before the bitmap it draws on.
TEST_F(ApiContractTest, WrappersAreDeletedWithPlainDelete) {
    Bitmap* bitmap = new Bitmap(8, 8, PixelFormat24bppRGB);
    // A second pointer to the same object, not a copy; the bitmap is deleted once, through this
    // one.
    Image* asImage = bitmap;
    Graphics* g = Graphics::FromImage(bitmap);
    Brush* brush = new SolidBrush(Color(kBlue));
    EXPECT_EQ(brush->GetType(), BrushTypeSolidColor);
    // The clone is an object of its own: it outlives the brush it came from, which is deleted a
    // few lines below.
    std::unique_ptr<Brush> copy(brush->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), BrushTypeSolidColor);
    EXPECT_EQ(g->FillRectangle(copy.get(), 0, 0, 8, 8), Ok);
    delete brush;
    delete new Matrix(1, 0, 0, 1, 2, 3);
    delete new GraphicsPath(FillModeWinding);
    delete new Region(RectF(0, 0, 1, 1));
    delete new Pen(Color(kBlack), 2.0f);
    delete g;
    // Cloned after the fill and read after the original is gone, so the blue pixel shows that the
    // clone carries its own copy of the pixels.
    std::unique_ptr<Image> clone(asImage->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetPixelFormat(), PixelFormat24bppRGB);
    delete asImage;
    ARGB c = 0;
    GdipBitmapGetPixel(static_cast<GpBitmap*>(clone->GetNativeImage()), 3, 3, &c);
    EXPECT_EQ(c, kBlue);
}

TEST_F(ApiContractTest, BrushTypesAndColours) {
    GpSolidFill* solid = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0x80123456, &solid), Ok);
    GpBrush* asBrush = solid; // SDK conversion
    // Starts as a different type, so a call that returned Ok without writing the result would fail
    // the next check.
    BrushType type = BrushTypeHatchFill;
    EXPECT_EQ(GdipGetBrushType(asBrush, &type), Ok);
    EXPECT_EQ(type, BrushTypeSolidColor);
    ARGB c = 0;
    EXPECT_EQ(GdipGetSolidFillColor(solid, &c), Ok);
    EXPECT_EQ(c, 0x80123456u);
    // The brush is freed through its base type, and solid points to the same object, so neither
    // pointer may be used afterwards.
    EXPECT_EQ(GdipDeleteBrush(asBrush), Ok);
}

} // namespace
} // namespace PlatformTests
