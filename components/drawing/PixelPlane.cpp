#include "PixelPlane.h"

#include "ByteCount.h"
#include "ModelError.h"

namespace Drawing::Detail {

PixelPlane::PixelPlane(Layout planeLayout, int planeWidth, int planeHeight)
    : layout(planeLayout), width(planeWidth), height(planeHeight), stride(0) {
    const int pixelBytes = layout == Layout::Argb32 ? 4 : 1;
    // Rows rounded up to whole 32-bit words.
    const auto row = byteCount(width, pixelBytes, 1);
    const auto total =
        row ? byteCount(static_cast<long long>((*row + 3) / 4 * 4), height, 1) : std::nullopt;
    if (width <= 0 || height <= 0 || !total) {
        raiseModelError("Bitmap too large to resample", __FILE_NAME__, __LINE__);
    }
    stride = static_cast<int>((*row + 3) / 4 * 4);
    words.resize(*total / 4);
}

} // namespace Drawing::Detail
