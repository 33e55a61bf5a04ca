/*
 * Allocates zeroed 24-bit pixel rows, builds a GDI+ bitmap over them and returns it only if GDI+
 * reports success; at each earlier exit the current owner frees what was made.
 */
#include "raster/PackedRgbBitmap.h"

#include "raster/RasterStatus.h"

#include <climits>

namespace Drawing::GDIPLUS::Raster {

std::unique_ptr<Gdiplus::Bitmap> PackedRgbBitmap::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Three bytes a pixel, rounded up to a multiple of 4: width 5 gives 15 bytes, then 18 / 4 * 4
    // = 16.
    const long long stride = (static_cast<long long>(width) * 3 + 3) / 4 * 4;
    // The stride is tested first, because the 64-bit product is sure to fit only once both factors
    // are within INT_MAX.
    if (stride > INT_MAX || stride * height > INT_MAX) {
        return nullptr;
    }
    std::unique_ptr<std::uint8_t, Free> bytes(
        static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(stride * height), 1)));
    if (!bytes) {
        return nullptr;
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap(
        new PackedRgbBitmap(std::move(bytes), width, height, static_cast<int>(stride)));
    if (!succeeded(bitmap->GetLastStatus(), "GdipCreateBitmapFromScan0")) {
        return nullptr;
    }
    return bitmap;
}

PackedRgbBitmap::PackedRgbBitmap(std::unique_ptr<std::uint8_t, Free> bytes, int width, int height,
                                 int stride)
    : detail::OwnedRows{std::move(bytes)}, Gdiplus::Bitmap(width, height, stride,
                                                           Gdiplus::PixelFormat24bppRGB,
                                                           rows.get()) {}

} // namespace Drawing::GDIPLUS::Raster
