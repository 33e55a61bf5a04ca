#pragma once

#include "platform/Gdiplus.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Drawing::GDIPLUS::Raster {

// A copy of the pixels of a whole bitmap as packed 24-bit rows (blue, green,
// red bytes, exactly width x 3 bytes per row, top row first), made through a
// 24-bit lock.
class PackedPicture {
public:
    explicit PackedPicture(Gdiplus::Bitmap& source);
    PackedPicture(const PackedPicture&) = delete;
    PackedPicture& operator=(const PackedPicture&) = delete;

    // False when the bitmap could not be read; the picture is then empty.
    bool ok() const { return pixels != nullptr; }
    int width() const { return columns; }
    int height() const { return rows; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(columns) * 3u; }
    std::size_t length() const { return rowBytes() * static_cast<std::size_t>(rows); }
    const std::uint8_t* data() const { return pixels.get(); }
    const std::uint8_t* row(int y) const {
        return pixels.get() + static_cast<std::size_t>(y) * rowBytes();
    }

private:
    bool readPacked(Gdiplus::Bitmap& source);
    bool readPadded(Gdiplus::Bitmap& source);

    int columns;
    int rows;
    std::unique_ptr<std::uint8_t[]> pixels;
};

} // namespace Drawing::GDIPLUS::Raster
