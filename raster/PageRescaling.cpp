// Resampling a finished page to the target size of the properties.
#include "Core/Log.h"
#include "Core/StringFormatStream.h"
#include "Drawing/Bitmap.h"
#include "Drawing/Color.h"
#include "graphics/WholeUnits.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"
#include "raster/LockedBits.h"
#include "raster/ModelBackedBitmap.h"
#include "raster/PageGeometry.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace Drawing::GDIPLUS {

namespace {

// Bytes per pixel of the page formats as the drawing model holds them; 0 for
// any other format (which the model refuses).
int bytesPerPixelOf(Gdiplus::PixelFormat format) {
    switch (format) {
    case Gdiplus::PixelFormat24bppRGB:
        return 3;
    case Gdiplus::PixelFormat32bppARGB:
        return 4;
    case Gdiplus::PixelFormat8bppIndexed:
        return 1;
    default:
        return 0;
    }
}

// Whether a target of width x height pixels can be a page bitmap: each side
// from 1 to the page limit and the whole within the 31-bit byte count of a
// GDI+ bitmap. Checked before anything is multiplied or allocated.
bool isTargetSize(int width, int height, int bytesPerPixel) {
    if (width < 1 || height < 1 || width > Raster::kMaxPageSide || height > Raster::kMaxPageSide) {
        return false;
    }
    const long long row = (static_cast<long long>(width) * bytesPerPixel + 3) / 4 * 4;
    return row * height <= INT_MAX;
}

void traceRefusedTarget(float width, float height) {
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text(
            "Raster output: the page cannot be resampled to {0} x {1} pixels");
        text << width << height;
        Core::Log::trace(text.getString());
    }
}

// A bitmap GDI+ could not make: writing it fails, as for a page whose bitmap
// was never made.
AutoPtr<Gdiplus::Bitmap> unusablePage(Gdiplus::PixelFormat format) {
    return AutoPtr<Gdiplus::Bitmap>(new Gdiplus::Bitmap(0, 0, format), Core::Ownership::Owned);
}

// The resampled pixels as a GDI+ bitmap of the page's format. Rows that are a
// whole number of 32-bit words are used in place; other rows (24-bit pages of
// some widths) are copied into a bitmap of GDI+'s own, whose rows it pads.
AutoPtr<Gdiplus::Bitmap> bitmapOver(const SmartPtr<Drawing::Bitmap>& pixels,
                                    Gdiplus::PixelFormat format) {
    const int width = pixels->getWidth();
    const int height = pixels->getHeight();
    const int stride = pixels->getStride();
    if (stride % 4 == 0) {
        return AutoPtr<Gdiplus::Bitmap>(new Raster::ModelBackedBitmap(pixels, format),
                                        Core::Ownership::Owned);
    }
    AutoPtr<Gdiplus::Bitmap> copy(new Gdiplus::Bitmap(width, height, format),
                                  Core::Ownership::Owned);
    const Raster::LockedBits target(*copy, width, height, Gdiplus::ImageLockModeWrite, format);
    if (!target.ok()) {
        return unusablePage(format);
    }
    const std::uint8_t* source = pixels->getData().ptr();
    for (int y = 0; y < height; ++y) {
        std::memcpy(target.row(y),
                    source + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    static_cast<std::size_t>(stride));
    }
    return copy;
}

} // namespace

void BitmapOutputContext::rescaleBitmap() {
    const std::optional<int> targetWidth = truncateToInt(encodingProperties.targetWidth);
    const std::optional<int> targetHeight = truncateToInt(encodingProperties.targetHeight);
    if (targetWidth == -1 || targetHeight == -1) {
        return;
    }
    if (!pageBitmap.isUsable()) {
        return;
    }
    Gdiplus::Bitmap& page = *pageBitmap;
    const Gdiplus::PixelFormat format = page.GetPixelFormat();
    const int bytesPerPixel = bytesPerPixelOf(format);
    if (!targetWidth || !targetHeight || bytesPerPixel == 0 ||
        !isTargetSize(*targetWidth, *targetHeight, bytesPerPixel)) {
        traceRefusedTarget(encodingProperties.targetWidth, encodingProperties.targetHeight);
        graphics.reset();
        pageBitmap = unusablePage(format);
        return;
    }

    // One copy out of GDI+, rows exactly as the lock presents them.
    const int width = Raster::wholePixels(pixelWidth);
    const int height = Raster::wholePixels(pixelHeight);
    SmartPtr<Drawing::Bitmap> drawn;
    {
        const Raster::LockedBits bits(page, width, height, Gdiplus::ImageLockModeRead, format);
        if (!bits.ok()) {
            // A page GDI+ never made stays as it is: writing it fails.
            return;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(std::abs(bits.stride()));
        Core::ByteArray rows(rowBytes * static_cast<std::size_t>(bits.height()), false);
        for (int y = 0; y < bits.height(); ++y) {
            std::memcpy(rows.ptr() + static_cast<std::size_t>(y) * rowBytes, bits.row(y), rowBytes);
        }
        drawn = SmartPtr<Drawing::Bitmap>(
            new Drawing::Bitmap(bits.width(), bits.height(), bytesPerPixel,
                                Drawing::ColorSpace::rgb(), rows, static_cast<int>(rowBytes)));
    }
    resampledPixels = Drawing::BitmapConversionAlgorithms::resample(
        drawn, *targetWidth, *targetHeight, Drawing::ImageResamplingSmooth);
    drawn.reset();
    // The Graphics of the drawn page goes with it: nothing may paint on a
    // released bitmap, and drawing before the next startPage reaches no stream
    // anyway.
    graphics.reset();
    pageBitmap = bitmapOver(resampledPixels, format);
}

} // namespace Drawing::GDIPLUS
