// Texture brushes and image drawing.

#include "PlatformTestSupport.h"

namespace PlatformTests {
namespace {

using TextureImageTest = PlatformTest;

std::unique_ptr<Bitmap> checker() {
    auto tile = std::make_unique<Bitmap>(2, 2, PixelFormat32bppARGB);
    tile->SetPixel(0, 0, Color(kRed));
    tile->SetPixel(1, 0, Color(kBlue));
    tile->SetPixel(0, 1, Color(kBlue));
    tile->SetPixel(1, 1, Color(kRed));
    return tile;
}

ARGB checkerAt(INT x, INT y) {
    return ((x + y) % 2 + 2) % 2 == 0 ? kRed : kBlue;
}

TEST_F(TextureImageTest, TextureTilesOneImagePixelPerWorldUnit) {
    struct Case {
        REAL dx;
        INT shift;
    };
    for (const Case& k : {Case{0.0f, 0}, Case{1.0f, 1}, Case{3.0f, 1}, Case{-2.0f, 0}}) {
        Canvas c(9, 7);
        std::unique_ptr<Bitmap> tile = checker();
        TextureBrush brush(tile.get(), WrapModeTile);
        ASSERT_EQ(brush.GetLastStatus(), Ok);
        tile.reset(); // the brush holds its own copy
        brush.TranslateTransform(k.dx, 0.0f);
        c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 9.0f, 7.0f);
        int wrong = 0;
        for (INT y = 0; y < 7; ++y) {
            for (INT x = 0; x < 9; ++x) {
                wrong += c.at(x, y) == checkerAt(x - k.shift, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << "dx " << k.dx;
    }
}

TEST_F(TextureImageTest, TextureFollowsTheWorldTransform) {
    Canvas c(8, 8);
    std::unique_ptr<Bitmap> tile = checker();
    TextureBrush brush(tile.get());
    c.graphics->TranslateTransform(1.0f, 0.0f); // tiles start at world (0, 0)
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 6.0f, 6.0f);
    EXPECT_EQ(c.at(1, 0), kRed);
    EXPECT_EQ(c.at(2, 0), kBlue);
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_EQ(brush.GetType(), BrushTypeTextureFill);
}

TEST_F(TextureImageTest, DrawImageRectAtOneToOneCopiesPixels) {
    Canvas c(12, 10);
    std::unique_ptr<Bitmap> tile = checker();
    tile->SetPixel(1, 1, Color(0x80, 0x00, 0xFF, 0x00));
    ASSERT_EQ(c.graphics->DrawImage(tile.get(), 5, 4, 2, 2), Ok);
    EXPECT_EQ(c.at(5, 4), kRed);
    EXPECT_EQ(c.at(6, 4), kBlue);
    EXPECT_EQ(c.at(5, 5), kBlue);
    const ARGB blended = c.at(6, 5); // half green over white
    EXPECT_EQ(blended >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 127, 2);
    EXPECT_EQ((blended >> 8) & 0xFF, 0xFFu);
    EXPECT_EQ(c.at(4, 4), kWhite);
    EXPECT_EQ(c.at(7, 4), kWhite);
    EXPECT_EQ(c.at(5, 6), kWhite);
}

TEST_F(TextureImageTest, DrawImageRectScalesBilinearlyWithSoftEdges) {
    Canvas c(12, 3);
    Bitmap strip(4, 1, PixelFormat24bppRGB);
    const ARGB colours[] = {0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0};
    for (INT i = 0; i < 4; ++i) {
        strip.SetPixel(i, 0, Color(colours[i]));
    }
    strip.SetResolution(300.0f, 300.0f); // ignored by the rectangle form
    ASSERT_EQ(c.graphics->DrawImage(&strip, 0, 0, 8, 1), Ok);
    auto grey = [&](INT x) { return static_cast<int>(c.at(x, 0) & 0xFF); };
    EXPECT_EQ(grey(0), 0x00);
    EXPECT_NEAR(grey(1), 0x20, 1) << "between image pixels 0 and 1";
    EXPECT_EQ(grey(2), 0x40);
    EXPECT_EQ(grey(6), 0xC0);
    EXPECT_NEAR(grey(7), (0xC0 + 0xFF) / 2, 2) << "half transparent beyond the image: soft edge";
    EXPECT_EQ(c.at(8, 0), kWhite);
    EXPECT_EQ(c.at(3, 1), kWhite);
}

TEST_F(TextureImageTest, DrawImageAtPhysicalSize) {
    Canvas c(20, 8);
    Bitmap red(9, 3, PixelFormat24bppRGB);
    for (INT y = 0; y < 3; ++y) {
        for (INT x = 0; x < 9; ++x) {
            red.SetPixel(x, y, Color(kRed));
        }
    }
    red.SetResolution(72.0f, 72.0f); // 9 px at 72 dpi = 12 px at 96 dpi
    ASSERT_EQ(c.graphics->DrawImage(&red, 0, 0), Ok);
    EXPECT_EQ(c.at(10, 1), kRed);
    EXPECT_NE(c.at(11, 1), kWhite);
    EXPECT_EQ(c.at(12, 1), kWhite);
    EXPECT_EQ(c.at(5, 2), kRed);
    EXPECT_EQ(c.at(5, 4), kWhite);
}

TEST_F(TextureImageTest, DrawingACallerMemoryImage) {
    // The library's image drawing: a 32bppARGB view of its own bytes.
    std::vector<BYTE> pixels = {0x00, 0x00, 0xFF, 0xFF,
                                0xFF, 0x00, 0x00, 0xFF}; // red, blue (B,G,R,A)
    Bitmap view(2, 1, 8, PixelFormat32bppARGB, pixels.data());
    Canvas c(4, 2);
    c.graphics->DrawImage(&view, 1, 1, 2, 1);
    EXPECT_EQ(c.at(1, 1), kRed);
    EXPECT_EQ(c.at(2, 1), kBlue);
    EXPECT_EQ(c.at(0, 1), kWhite);
}

// Caller pixels hold straight alpha: opaque and transparent black ones may be
// read in place, any other makes the whole image go through premultiplication.
// A second draw after the caller changed a pixel sees the change.
TEST_F(TextureImageTest, CallerMemoryImagesKeepStraightAlphaWhateverTheirOpacity) {
    std::vector<BYTE> pixels = {0x00, 0x00, 0xFF, 0xFF,  // red
                                0xFF, 0x00, 0x00, 0xFF}; // blue (B,G,R,A)
    Bitmap view(2, 1, 8, PixelFormat32bppARGB, pixels.data());
    Canvas c(4, 1);
    c.graphics->DrawImage(&view, 1, 0, 2, 1);
    EXPECT_EQ(c.at(1, 0), kRed);
    EXPECT_EQ(c.at(2, 0), kBlue);

    // Dark red at half opacity, (B,G,R,A) = (0, 0, 0x80, 0x80): over white,
    // straight alpha gives R = (0x80 + 0xFF) / 2, premultiplied would give 0xFF.
    pixels[4] = 0x00;
    pixels[6] = 0x80;
    pixels[7] = 0x80;
    c.graphics->Clear(Color(kWhite));
    c.graphics->DrawImage(&view, 1, 0, 2, 1);
    EXPECT_EQ(c.at(1, 0), kRed);
    const Color half(c.at(2, 0));
    EXPECT_NEAR(half.GetR(), 0xBF, 1);
    EXPECT_NEAR(half.GetG(), 0x7F, 1);
    EXPECT_NEAR(half.GetB(), 0x7F, 1);

    // A stencil: opaque red and transparent black, read in place, leaves the
    // page white where it is transparent; the caller's bytes are untouched.
    pixels = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    const std::vector<BYTE> before = pixels;
    c.graphics->Clear(Color(kWhite));
    c.graphics->DrawImage(&view, 1, 0, 2, 1);
    EXPECT_EQ(c.at(1, 0), kRed);
    EXPECT_EQ(c.at(2, 0), kWhite);
    EXPECT_EQ(pixels, before);
    // A transparent pixel with a color is no stencil: nothing of it shows.
    pixels[6] = 0xFF;
    c.graphics->Clear(Color(kWhite));
    c.graphics->DrawImage(&view, 1, 0, 2, 1);
    EXPECT_EQ(c.at(1, 0), kRed);
    EXPECT_EQ(c.at(2, 0), kWhite);
}

} // namespace
} // namespace PlatformTests
