#include "raster/PackedPicture.h"

#include "raster/LockedBits.h"

#include <climits>
#include <cstring>
#include <new>

namespace Drawing::GDIPLUS::Raster {

PackedPicture::PackedPicture(Gdiplus::Bitmap& source)
    : columns(static_cast<int>(source.GetWidth())), rows(static_cast<int>(source.GetHeight())) {
    // At most the size of the bitmap's own rows, which GDI+ keeps below 2^31.
    if (columns > 0 && rows > 0 && rowBytes() <= INT_MAX && length() <= INT_MAX) {
        pixels.reset(new (std::nothrow) std::uint8_t[length()]);
    }
    if (!pixels || !(readPacked(source) || readPadded(source))) {
        pixels.reset();
        columns = 0;
        rows = 0;
    }
}

// The lock converts straight into the packed rows.
bool PackedPicture::readPacked(Gdiplus::Bitmap& source) {
    const LockedBits bits(source, columns, rows, Gdiplus::ImageLockModeRead,
                          Gdiplus::PixelFormat24bppRGB, pixels.get(), static_cast<int>(rowBytes()));
    return bits.ok();
}

// Through the lock's own rows, padded to 32 bits, copied one by one.
bool PackedPicture::readPadded(Gdiplus::Bitmap& source) {
    const LockedBits bits(source, columns, rows, Gdiplus::ImageLockModeRead,
                          Gdiplus::PixelFormat24bppRGB);
    if (!bits.ok()) {
        return false;
    }
    for (int y = 0; y < rows; ++y) {
        std::memcpy(pixels.get() + static_cast<std::size_t>(y) * rowBytes(), bits.row(y),
                    rowBytes());
    }
    return true;
}

} // namespace Drawing::GDIPLUS::Raster
