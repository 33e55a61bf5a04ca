/*
 * Writes a pixel buffer to a PNG through libpng's simplified API, turning each failure into a
 * returned text.
 */
#include "support/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace TestSupport {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

std::string writePng(const std::string& path, int width, int height, int stride,
                     const std::uint8_t* pixels, PixelLayout layout) {
    // The deleter runs on every return path but not for a null pointer, so a failed open never
    // reaches fclose.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return "cannot open '" + path + "' for writing: " + std::strerror(errno);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = layout == PixelLayout::Bgr24 ? PNG_FORMAT_BGR : PNG_FORMAT_BGRA;
    // libpng counts the stride in components, which equals bytes for these 8-bit formats; the null
    // colour map fits because neither format is palette-based.
    if (png_image_write_to_stdio(&image, file.get(), 0, pixels, stride, nullptr) == 0) {
        return "cannot write '" + path + "': " + image.message;
    }
    // Flushing here brings out errors in buffered data while they can still be returned, since
    // FileCloser drops the result of fclose.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0) {
        return "cannot write '" + path + "': " + std::strerror(errno);
    }
    return {};
}

} // namespace TestSupport
