#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drawing::detail {

// Pixels the scaler can read: 32-bit values 0xAARRGGBB with premultiplied
// alpha, rows of stride bytes. Either a working copy of its own, or the rows
// of a bitmap that already hold those values, read in place.
struct PixelPlane {
    // Checks the size (Core::Exception when it exceeds the model's limit)
    // and allocates zero-filled rows.
    PixelPlane(int width, int height);
    // The rows at pixels, which the caller keeps alive and unchanged for as
    // long as the plane is used; the plane is only read.
    static PixelPlane borrowing(int width, int height, int stride, const std::uint32_t* pixels);

    int width;
    int height;
    int stride; // bytes
    std::vector<std::uint32_t> words;
    const std::uint32_t* borrowed = nullptr; // the rows when not in words

    const std::uint32_t* pixels() const { return borrowed != nullptr ? borrowed : words.data(); }
    std::uint32_t* argbRow(int y) {
        return words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride / 4);
    }
    const std::uint32_t* argbRow(int y) const {
        return pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride / 4);
    }

private:
    PixelPlane(int width, int height, int stride, const std::uint32_t* pixels);
};

} // namespace Drawing::detail
