#pragma once

#include "platform/Gdiplus.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Drawing::GDIPLUS::Raster {

namespace detail {
// Holds the pixel rows; a base class so that they are made before the GDI+
// bitmap that works on them and released only after it.
struct OwnedRows {
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    // From calloc: large blocks come zeroed from the system, without a pass
    // over them.
    std::unique_ptr<std::uint8_t, Free> rows;
};
} // namespace detail

// A 24-bit bitmap over rows it owns, in the GDI+ layout (blue, green, red,
// rows padded to 32 bits), zero at first. A 24-bit lock of it works on those
// rows in place, with no conversion: the blur's bitmaps are read and written
// whole several times per filtered image.
class PackedRgbBitmap final : private detail::OwnedRows, public Gdiplus::Bitmap {
public:
    // Null for sizes that are not positive or whose rows would not fit the
    // 31-bit byte counts of GDI+, and when the memory cannot be had.
    static std::unique_ptr<Gdiplus::Bitmap> create(int width, int height);

private:
    PackedRgbBitmap(std::unique_ptr<std::uint8_t, Free> bytes, int width, int height, int stride);
};

} // namespace Drawing::GDIPLUS::Raster
