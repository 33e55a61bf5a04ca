#include "raster/PackedPicture.h"

#include <cstring>

namespace Drawing::GDIPLUS::Raster {

PackedPicture::PackedPicture(Gdiplus::Bitmap& source)
    : columns(static_cast<int>(source.GetWidth())), rows(static_cast<int>(source.GetHeight())),
      bits(source, columns, rows, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB) {
    if (!bits.ok()) {
        columns = 0;
        rows = 0;
        return;
    }
    // Rows of a top-down lock whose stride is exactly one packed row are the
    // picture already.
    if (bits.stride() == static_cast<int>(rowBytes())) {
        pixels = bits.row(0);
        return;
    }
    // At most the size of the locked rows themselves.
    copy.resize(length());
    for (int y = 0; y < rows; ++y) {
        std::memcpy(copy.data() + static_cast<std::size_t>(y) * rowBytes(), bits.row(y),
                    rowBytes());
    }
    pixels = copy.data();
}

} // namespace Drawing::GDIPLUS::Raster
