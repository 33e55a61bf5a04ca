// Image drawing on a bitmap page with the image filter: a blurred copy of the
// page, a soft shadow, or the page's opacity mask.
#include "Core/Log.h"
#include "Core/StringFormatStream.h"
#include "graphics/DrawingFrame.h"
#include "graphics/WholeUnits.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"
#include "raster/BlurFilter.h"
#include "raster/LockedBits.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace Drawing::GDIPLUS {

namespace {

constexpr int kBlurredCopy = 1;
constexpr int kSoftShadow = 2;
// What a blurred pixel that cannot be read counts as.
constexpr ARGB kUnreadable = 0xFF000000u;

void traceSkippedFilter(const char* why, float radius) {
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text("Raster output: image filter skipped, {0} (radius {1})");
        text << Core::String(why) << radius;
        Core::Log::trace(text.getString());
    }
}

// One 24-bit pixel of a locked row as ARGB, or kUnreadable without a row.
ARGB pixelAt(const Raster::LockedBits& bits, const std::uint8_t* row, int x) {
    if (!bits.ok()) {
        return kUnreadable;
    }
    const std::uint8_t* p = row + std::ptrdiff_t{3} * x;
    return 0xFF000000u | static_cast<ARGB>(p[2]) << 16 | static_cast<ARGB>(p[1]) << 8 | p[0];
}

// Every page pixel gets alpha 255 - the red byte of the blurred mask, and the
// blurred colors (blurred copy) or black (soft shadow). Written through a
// 32-bit view, so an opaque page stores the colors and drops the alpha, as
// SetPixel would.
void composePage(Gdiplus::Bitmap& page, Gdiplus::Bitmap& blurredMask,
                 Gdiplus::Bitmap& blurredColors, int mode) {
    const int width = static_cast<int>(page.GetWidth());
    const int height = static_cast<int>(page.GetHeight());
    const Raster::LockedBits mask(blurredMask, width, height, Gdiplus::ImageLockModeRead,
                                  Gdiplus::PixelFormat24bppRGB);
    const Raster::LockedBits colors(blurredColors, width, height, Gdiplus::ImageLockModeRead,
                                    Gdiplus::PixelFormat24bppRGB);
    // Every pixel is written: a lock of our own rows spares reading the page
    // into them first.
    const std::size_t stride = static_cast<std::size_t>(width) * 4u;
    const std::unique_ptr<std::uint8_t[]> rows(
        new (std::nothrow) std::uint8_t[stride * static_cast<std::size_t>(height)]);
    if (!rows) {
        return;
    }
    const Raster::LockedBits out(page, width, height, Gdiplus::ImageLockModeWrite,
                                 Gdiplus::PixelFormat32bppARGB, rows.get(),
                                 static_cast<int>(stride));
    if (!out.ok()) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* maskRow = mask.ok() ? mask.row(y) : nullptr;
        const std::uint8_t* colorRow = colors.ok() ? colors.row(y) : nullptr;
        std::uint8_t* to = out.row(y);
        for (int x = 0; x < width; ++x) {
            const ARGB maskRed = (pixelAt(mask, maskRow, x) >> 16) & 0xFFu;
            const ARGB rgb = mode == kBlurredCopy ? pixelAt(colors, colorRow, x) & 0x00FFFFFFu : 0u;
            const ARGB color = (255u - maskRed) << 24 | rgb;
            std::memcpy(to + std::ptrdiff_t{4} * x, &color, sizeof color);
        }
    }
}

} // namespace

void BitmapOutputContext::drawImage(SmartPtr<Drawing::Image> image, float x, float y, float width,
                                    float height, int mode) {
    GraphicsOutputContext::drawImage(image, x, y, width, height, mode);
    if (filter.mode == 0) {
        return;
    }
    if (filter.radius == 0.0f) {
        if (filter.mode == kSoftShadow) {
            drawGdiplusBitmap(getAlphaBitmap(true), x, y);
        }
        return;
    }

    BlurFilter blur;
    // Refused before any page-sized work: nothing would come of it.
    if (!blur.createKernel(filter.radius)) {
        traceSkippedFilter("the blur takes 51 taps at most", filter.radius);
        return;
    }
    const AutoPtr<Gdiplus::Bitmap> mask = getAlphaBitmap(false);
    const AutoPtr<Gdiplus::Bitmap> colors = getColorBitmap();
    if (!mask.isUsable() || !colors.isUsable()) {
        return;
    }
    const std::unique_ptr<Gdiplus::Bitmap> blurredMask =
        blur.blur(mask.get(), filter.radius, nullptr, BlurFilter::kAllChannels, true);
    const std::unique_ptr<Gdiplus::Bitmap> blurredColors =
        blur.blur(colors.get(), filter.radius, nullptr, BlurFilter::kAllChannels, true);
    if (!blurredMask || !blurredColors) {
        traceSkippedFilter("the page could not be blurred", filter.radius);
        return;
    }
    // Other modes do the blur work and change no pixel.
    if (filter.mode == kBlurredCopy || filter.mode == kSoftShadow) {
        composePage(*pageBitmap, *blurredMask, *blurredColors, filter.mode);
    }
}

void BitmapOutputContext::drawGdiplusBitmap(AutoPtr<Gdiplus::Bitmap> bitmap, float x, float y) {
    DrawingFrame frame(*this);
    if (!frame || !bitmap.isUsable()) {
        return;
    }
    const std::optional<int> left = truncateToInt(x);
    const std::optional<int> top = truncateToInt(y);
    if (!left || !top) {
        return;
    }
    frame.surface().DrawImage(bitmap.get(), *left, *top, static_cast<INT>(bitmap->GetWidth()),
                              static_cast<INT>(bitmap->GetHeight()));
}

} // namespace Drawing::GDIPLUS
