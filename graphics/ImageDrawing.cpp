// Model images painted at their own pixel size, one world unit per pixel,
// through a GDI+ bitmap that is a view of the image's pixel bytes.
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Messages.h"
#include "graphics/DrawingFrame.h"
#include "graphics/WholeUnits.h"

#include <cstdint>
#include <optional>

namespace Drawing::GDIPLUS {

namespace {

constexpr std::uint64_t kBytesPerPixel = 4;

// The image's pixels in the form its decoder asks for: inverted CMYK samples
// of Adobe JPEG files come back through the flagged request.
Core::ByteArray pixelDataOf(const Drawing::Image& image) {
    const SmartPtr<Drawing::ColorSpace> space = image.getColorSpace();
    if (space->getKind() == Drawing::ColorSpace::CMYK &&
        image.getFormat() == Drawing::ImageFormatJpeg && image.isAdobeInverted()) {
        return image.getPixelData(true);
    }
    return image.getPixelData();
}

// Whether the byte array holds every row the bitmap view will read.
bool holdsPixels(const Core::ByteArray& pixels, int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::uint64_t needed =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * kBytesPerPixel;
    return static_cast<std::uint64_t>(width) * kBytesPerPixel <= 0x7FFFFFFFu &&
           pixels.ptr() != nullptr && pixels.size() >= needed;
}

} // namespace

void GraphicsOutputContext::drawImage(SmartPtr<Drawing::Image> image, float x, float y, float,
                                      float, int) {
    DrawingFrame frame(*this);
    if (!frame) {
        return;
    }
    try {
        Drawing::Image& source = *image;
        if (source.getColorSpace().isNull()) {
            Core::raise(Core::NullPointerException(), "GraphicsOutputContext", __LINE__);
        }
        // Declared before the bitmap: the view goes before the pixels it reads.
        const Core::ByteArray pixels = pixelDataOf(source);
        const int width = source.getWidth();
        const int height = source.getHeight();
        std::optional<Gdiplus::Bitmap> bitmap;
        // Premultiplied pixels are in the platform's drawing layout already:
        // they are drawn where they are, with no converted copy.
        const Gdiplus::PixelFormat format =
            source.getPixelAlpha() == Drawing::PixelAlpha::Premultiplied
                ? Gdiplus::PixelFormat32bppPARGB
                : Gdiplus::PixelFormat32bppARGB;
        if (holdsPixels(pixels, width, height)) {
            bitmap.emplace(width, height, width * static_cast<int>(kBytesPerPixel), format,
                           pixels.ptr());
        }
        if (bitmap && bitmap->GetLastStatus() == Gdiplus::Ok) {
            const std::optional<int> left = truncateToInt(x);
            const std::optional<int> top = truncateToInt(y);
            if (left && top) {
                frame.surface().DrawImage(&*bitmap, *left, *top, width, height);
            }
        } else {
            Core::Log::warning(Core::String::formatS(Core::Messages::ImageBitmapNotCreated));
        }
    } catch (const Core::Exception&) {
        // Already logged where it was raised; an image that cannot be read
        // leaves the page as it was.
    }
}

} // namespace Drawing::GDIPLUS
