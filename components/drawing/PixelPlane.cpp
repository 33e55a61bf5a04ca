/*
 * Builds a plane either on storage of its own, once the size has been checked, or on rows owned
 * elsewhere, in which case words stays empty and borrowed points at them.
 */
#include "PixelPlane.h"

#include "ByteCount.h"
#include "ModelError.h"

namespace Drawing::detail {

PixelPlane::PixelPlane(int planeWidth, int planeHeight)
    : width(planeWidth), height(planeHeight), stride(0) {
    const auto row = byteCount(width, 4, 1);
    const auto total = row ? byteCount(static_cast<long long>(*row), height, 1) : std::nullopt;
    // An empty row leaves total empty too, so this test also guards the dereference of row below.
    if (width <= 0 || height <= 0 || !total) {
        raiseModelError("Bitmap too large to resample", __FILE_NAME__, __LINE__);
    }
    stride = static_cast<int>(*row);
    words.resize(*total / 4);
}

PixelPlane::PixelPlane(int planeWidth, int planeHeight, int rowStride, const std::uint32_t* pixels)
    : width(planeWidth), height(planeHeight), stride(rowStride), borrowed(pixels) {}

PixelPlane PixelPlane::borrowing(int width, int height, int stride, const std::uint32_t* pixels) {
    return PixelPlane(width, height, stride, pixels);
}

} // namespace Drawing::detail
