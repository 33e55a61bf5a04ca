/*
 * Builds bitmaps whose stride and buffer size are checked before any pixel memory is allocated.
 * Both constructors pass through checkedLayout; one then copies the caller's pixels, the other
 * only allocates a buffer with tightly packed rows.
 */
#include "Drawing/Bitmap.h"

#include "ByteCount.h"
#include "ModelError.h"

#include <cstring>

namespace Drawing {

namespace {

// Pixels wider than this are not a raster format the model knows of.
constexpr int kMaxBytesPerPixel = 16;

// The checked stride, never 0, and the buffer size in bytes that follows from it.
struct Layout {
    int stride;
    std::size_t bytes;
};

// Checks the sizes before anything is multiplied or allocated: positive
// dimensions, a known pixel size, rows long enough for their pixels and a
// total within the model's limit.
Layout checkedLayout(int width, int height, int bytesPerPixel, int stride) {
    if (width <= 0 || height <= 0) {
        detail::raiseModelError("Bitmap width and height must be positive", __FILE_NAME__,
                                __LINE__);
    }
    if (bytesPerPixel <= 0 || bytesPerPixel > kMaxBytesPerPixel) {
        detail::raiseModelError("Bitmap bytes per pixel out of range", __FILE_NAME__, __LINE__);
    }
    const auto rowBytes = detail::byteCount(width, bytesPerPixel, 1);
    if (!rowBytes) {
        detail::raiseModelError("Bitmap row size too large", __FILE_NAME__, __LINE__);
    }
    // A stride of 0 asks for rows without padding: width 10 at 3 bytes per pixel gives 30. A
    // stride of 32 with height 4 gives 128 bytes in total.
    const long long rowStride = stride == 0 ? static_cast<long long>(*rowBytes) : stride;
    // The comparison is signed, so a negative stride is refused here too.
    if (rowStride < static_cast<long long>(*rowBytes)) {
        detail::raiseModelError("Bitmap stride shorter than a row of pixels", __FILE_NAME__,
                                __LINE__);
    }
    const auto total = detail::byteCount(rowStride, height, 1);
    if (!total) {
        detail::raiseModelError("Bitmap size too large", __FILE_NAME__, __LINE__);
    }
    return {static_cast<int>(rowStride), *total};
}

} // namespace

Bitmap::Bitmap(int bitmapWidth, int bitmapHeight, int pixelBytes, Core::SmartPtr<ColorSpace> space,
               const Core::ByteArray& pixels, int rowStride)
    : width(bitmapWidth), height(bitmapHeight), bytesPerPixel(pixelBytes), stride(0),
      colorSpace(std::move(space)) {
    const Layout layout = checkedLayout(width, height, bytesPerPixel, rowStride);
    // Must come before the memcpy, which reads layout.bytes from pixels. The padding of the last
    // row counts as well, so data that ends right after its last pixel is refused when rows are
    // padded.
    if (pixels.size() < layout.bytes) {
        detail::raiseModelError("Bitmap data shorter than stride * height bytes", __FILE_NAME__,
                                __LINE__);
    }
    stride = layout.stride;
    data = Core::ByteArray(layout.bytes);
    std::memcpy(data.ptr(), pixels.ptr(), layout.bytes);
}

Bitmap::Bitmap(int bitmapWidth, int bitmapHeight, int pixelBytes, Core::SmartPtr<ColorSpace> space)
    : width(bitmapWidth), height(bitmapHeight), bytesPerPixel(pixelBytes), stride(0),
      colorSpace(std::move(space)) {
    // Passing 0 as the stride selects tightly packed rows.
    const Layout layout = checkedLayout(width, height, bytesPerPixel, 0);
    stride = layout.stride;
    data = Core::ByteArray(layout.bytes);
}

Bitmap::~Bitmap() = default;

} // namespace Drawing
