#pragma once

#include "platform/Gdiplus.h"
#include "raster/LockedBits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drawing::GDIPLUS::Raster {

// The pixels of a whole bitmap as packed 24-bit rows (blue, green, red bytes,
// exactly width x 3 bytes per row, top row first), read through a 24-bit lock
// held for as long as this object lives. When the lock's rows are already
// packed they are used in place; otherwise they are copied once.
class PackedPicture {
public:
    explicit PackedPicture(Gdiplus::Bitmap& source);
    PackedPicture(const PackedPicture&) = delete;
    PackedPicture& operator=(const PackedPicture&) = delete;

    // False when the bitmap could not be locked; the rest is then empty.
    bool ok() const { return pixels != nullptr; }
    int width() const { return columns; }
    int height() const { return rows; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(columns) * 3u; }
    std::size_t length() const { return rowBytes() * static_cast<std::size_t>(rows); }
    const std::uint8_t* data() const { return pixels; }
    const std::uint8_t* row(int y) const {
        return pixels + static_cast<std::size_t>(y) * rowBytes();
    }

private:
    int columns;
    int rows;
    LockedBits bits;
    std::vector<std::uint8_t> copy;
    const std::uint8_t* pixels = nullptr;
};

} // namespace Drawing::GDIPLUS::Raster
