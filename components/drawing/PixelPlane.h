#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drawing::detail {

// A working copy of pixels the scaler can read: 32-bit values 0xAARRGGBB
// with premultiplied alpha, rows of stride bytes.
struct PixelPlane {
    // Checks the size (Core::Exception when it exceeds the model's limit)
    // and allocates zero-filled rows.
    PixelPlane(int width, int height);

    int width;
    int height;
    int stride; // bytes
    std::vector<std::uint32_t> words;

    std::uint32_t* argbRow(int y) {
        return words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride / 4);
    }
    const std::uint32_t* argbRow(int y) const {
        return words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride / 4);
    }
};

} // namespace Drawing::detail
