#pragma once
// Pictures that tests leave behind to look at, written with libpng.

#include <cstdint>
#include <string>

namespace TestSupport {

// Byte order of the rows handed to writePng, as a bitmap lock exposes them.
enum class PixelLayout {
    Bgr24,  // B, G, R
    Bgra32, // B, G, R, A with straight alpha
};

// Writes rows of stride bytes as an 8-bit PNG (RGB or RGBA). Returns an error
// text, empty on success.
std::string writePng(const std::string& path, int width, int height, int stride,
                     const std::uint8_t* pixels, PixelLayout layout);

} // namespace TestSupport
