#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drawing::Detail {

// A working copy of pixels in a layout the scaler can read: either 32-bit
// values 0xAARRGGBB with premultiplied alpha (Argb32), or one byte per pixel
// (Byte8). Rows are stride bytes, a multiple of 4; the storage is 32-bit
// words so that every row is aligned for both layouts.
struct PixelPlane {
    enum class Layout { Argb32, Byte8 };

    // Checks the size (Core::Exception when it exceeds the model's limit)
    // and allocates zero-filled rows.
    PixelPlane(Layout layout, int width, int height);

    Layout layout;
    int width;
    int height;
    int stride; // bytes
    std::vector<std::uint32_t> words;

    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(words.data()); }
    const std::uint8_t* bytes() const {
        return reinterpret_cast<const std::uint8_t*>(words.data());
    }
    std::uint32_t* argbRow(int y) {
        return words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride / 4);
    }
    const std::uint32_t* argbRow(int y) const {
        return words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride / 4);
    }
};

} // namespace Drawing::Detail
