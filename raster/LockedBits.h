#pragma once

#include "platform/Gdiplus.h"
#include "raster/RasterStatus.h"

#include <cstddef>
#include <cstdint>

namespace Drawing::GDIPLUS::Raster {

// The pixels of a whole bitmap locked in one pixel format for as long as this
// object lives; unlocked (and, for a write lock, written back) when it goes.
// A lock that failed is not ok() and exposes no rows.
class LockedBits {
public:
    LockedBits(Gdiplus::Bitmap& target, int width, int height, Gdiplus::ImageLockMode mode,
               Gdiplus::PixelFormat format)
        : bitmap(target) {
        const Gdiplus::Rect whole(0, 0, width, height);
        locked = succeeded(bitmap.LockBits(&whole, static_cast<UINT>(mode), format, &data),
                           "GdipBitmapLockBits");
    }
    // The same over caller memory (ImageLockModeUserInputBuf): rows of stride
    // bytes at rows, kept alive by the caller while the lock lasts. A write
    // lock of caller memory is not filled with the bitmap's pixels first, so
    // every pixel must be written.
    LockedBits(Gdiplus::Bitmap& target, int width, int height, Gdiplus::ImageLockMode mode,
               Gdiplus::PixelFormat format, std::uint8_t* rows, int stride)
        : bitmap(target) {
        const Gdiplus::Rect whole(0, 0, width, height);
        data.Stride = stride;
        data.Scan0 = rows;
        locked =
            succeeded(bitmap.LockBits(&whole,
                                      static_cast<UINT>(mode) |
                                          static_cast<UINT>(Gdiplus::ImageLockModeUserInputBuf),
                                      format, &data),
                      "GdipBitmapLockBits");
    }
    LockedBits(const LockedBits&) = delete;
    LockedBits& operator=(const LockedBits&) = delete;
    ~LockedBits() {
        if (locked) {
            bitmap.UnlockBits(&data);
        }
    }

    bool ok() const { return locked; }
    int width() const { return static_cast<int>(data.Width); }
    int height() const { return static_cast<int>(data.Height); }
    // Bytes from one row to the next; negative for bottom-up memory.
    int stride() const { return data.Stride; }
    // Row y, top row 0, whatever the memory order.
    std::uint8_t* row(int y) const {
        return static_cast<std::uint8_t*>(data.Scan0) +
               static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(data.Stride);
    }

private:
    Gdiplus::Bitmap& bitmap;
    Gdiplus::BitmapData data{};
    bool locked = false;
};

} // namespace Drawing::GDIPLUS::Raster
