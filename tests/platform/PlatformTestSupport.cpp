/*
 * Makes white bitmaps for tests to draw on, reads their pixels back and saves them as PNG files.
 * Canvas::at and countPixels both read through pixelOf, so a failed read is reported as a test
 * failure with its coordinates. countPixels makes one such call per pixel, which suits small
 * bitmaps.
 */
#include "PlatformTestSupport.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>

namespace PlatformTests {

// The bitmap is declared before the graphics, so it is built first and destroyed last.
Canvas::Canvas(INT w, INT h, PixelFormat format)
    : bitmap(std::make_unique<Bitmap>(w, h, format)),
      graphics(std::make_unique<Graphics>(bitmap.get())) {
    EXPECT_EQ(bitmap->GetLastStatus(), Ok);
    EXPECT_EQ(graphics->GetLastStatus(), Ok);
    EXPECT_EQ(graphics->Clear(Color(kWhite)), Ok);
}

ARGB Canvas::at(INT x, INT y) const {
    return pixelOf(bitmap->GetNativeBitmap(), x, y);
}

ARGB pixelOf(GpBitmap* bitmap, INT x, INT y) {
    ARGB c = 0;
    EXPECT_EQ(GdipBitmapGetPixel(bitmap, x, y, &c), Ok) << x << "," << y;
    return c;
}

int countPixels(GpBitmap* bitmap, ARGB color) {
    UINT w = 0, h = 0;
    GdipGetImageWidth(bitmap, &w);
    GdipGetImageHeight(bitmap, &h);
    int n = 0;
    for (UINT y = 0; y < h; ++y) {
        for (UINT x = 0; x < w; ++x) {
            n += pixelOf(bitmap, static_cast<INT>(x), static_cast<INT>(y)) == color ? 1 : 0;
        }
    }
    return n;
}

std::string writePng(GpBitmap* bitmap, const std::string& name) {
    const char* dir = std::getenv("PLENZO_TEST_OUTPUT");
    const std::filesystem::path folder = dir != nullptr ? dir : ".";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    BitmapData data{};
    // Premultiplied 32-bit pixels match CAIRO_FORMAT_ARGB32, so the surface wraps the locked
    // memory directly and must be destroyed before the unlock.
    if (GdipBitmapLockBits(bitmap, nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
        Ok) {
        return {};
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(data.Scan0), CAIRO_FORMAT_ARGB32, static_cast<int>(data.Width),
        static_cast<int>(data.Height), data.Stride);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    GdipBitmapUnlockBits(bitmap, &data);
    return path;
}

} // namespace PlatformTests
