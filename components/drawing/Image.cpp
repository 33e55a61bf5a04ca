#include "Drawing/Image.h"

#include "ByteCount.h"
#include "ModelError.h"

#include <limits>

namespace Drawing {

namespace {

// Bytes of the pixel rows of a width x height image, 4 per pixel. The pixels
// exist already (the caller made them), so any size that fits in memory is
// accepted, not only those of the model's own bitmaps.
std::size_t pixelBytes(int width, int height) {
    const auto bytes = detail::byteCount(width, height, 4, std::numeric_limits<std::size_t>::max());
    if (!bytes) {
        detail::raiseModelError("Image size is negative or too large", __FILE_NAME__, __LINE__);
    }
    return *bytes;
}

} // namespace

Image::Image(int imageWidth, int imageHeight, Core::ByteArray argbPixels,
             Core::SmartPtr<ColorSpace> sourceColorSpace, ImageFormat imageFormat, bool inverted)
    : width(imageWidth), height(imageHeight), pixels(std::move(argbPixels)),
      colorSpace(std::move(sourceColorSpace)), format(imageFormat), adobeInverted(inverted) {
    if (pixels.size() < pixelBytes(width, height)) {
        detail::raiseModelError("Image pixel data is shorter than 4 * width * height bytes",
                                __FILE_NAME__, __LINE__);
    }
}

Image::Image(int imageWidth, int imageHeight, Core::ByteArray argbPixels,
             Core::SmartPtr<ColorSpace> sourceColorSpace, PixelAlpha pixelAlpha)
    : Image(imageWidth, imageHeight, std::move(argbPixels), std::move(sourceColorSpace)) {
    alpha = pixelAlpha;
}

Image::~Image() = default;

// The same storage the image was made with: writes through the result land in
// the image.
Core::ByteArray Image::getPixelData() const {
    return pixels;
}

// A new array of exactly 4 * width * height bytes; the image's own pixels stay
// as they are. Alpha is not a CMYK sample, so it is copied unchanged.
Core::ByteArray Image::getPixelData(bool invertedCMYK) const {
    if (!invertedCMYK) {
        return pixels;
    }
    const std::size_t count = pixelBytes(width, height);
    Core::ByteArray result(count);
    const std::uint8_t* source = pixels.ptr();
    std::uint8_t* target = result.ptr();
    for (std::size_t i = 0; i < count; i += 4) {
        target[i + 0] = static_cast<std::uint8_t>(255 - source[i + 0]); // blue
        target[i + 1] = static_cast<std::uint8_t>(255 - source[i + 1]); // green
        target[i + 2] = static_cast<std::uint8_t>(255 - source[i + 2]); // red
        target[i + 3] = source[i + 3];                                  // alpha
    }
    return result;
}

} // namespace Drawing
