// Color reduction mode -24: every pixel's blue, green and red set to its
// brightness, in a copy of the source's own pixel format.
#include "raster/ColorReductions.h"
#include "raster/LockedBits.h"
#include "raster/RasterStatus.h"

#include <vector>

namespace Drawing::GDIPLUS::Raster {

namespace {

ARGB grayOf(ARGB color) {
    const auto green = static_cast<std::uint8_t>(color >> 8);
    const auto red = static_cast<std::uint8_t>(color >> 16);
    const auto gray = static_cast<ARGB>(brightness(green, red));
    return (color & 0xFF000000u) | gray << 16 | gray << 8 | gray;
}

// Indexed bitmaps take no Graphics: the copy is a clone, and graying its
// palette grays every pixel.
std::unique_ptr<Gdiplus::Bitmap> grayIndexed(Gdiplus::Bitmap& source) {
    std::unique_ptr<Gdiplus::Bitmap> copy(source.Clone(0, 0, static_cast<INT>(source.GetWidth()),
                                                       static_cast<INT>(source.GetHeight()),
                                                       source.GetPixelFormat()));
    if (!copy) {
        return nullptr;
    }
    const INT size = copy->GetPaletteSize();
    if (size < static_cast<INT>(sizeof(Gdiplus::ColorPalette))) {
        return copy;
    }
    std::vector<std::uint32_t> words((static_cast<std::size_t>(size) + 3) / 4);
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(words.data());
    if (succeeded(copy->GetPalette(palette, size), "GdipGetImagePalette")) {
        std::vector<ARGB> grays(palette->Entries, palette->Entries + palette->Count);
        for (ARGB& entry : grays) {
            entry = grayOf(entry);
        }
        installPalette(*copy, grays.data(), static_cast<unsigned>(grays.size()));
    }
    return copy;
}

} // namespace

std::unique_ptr<Gdiplus::Bitmap> reduceToGray(Gdiplus::Bitmap& source) {
    const Gdiplus::PixelFormat format = source.GetPixelFormat();
    if (Gdiplus::IsIndexedPixelFormat(format)) {
        return grayIndexed(source);
    }
    std::unique_ptr<Gdiplus::Bitmap> copy = newBitmapLike(source, format);
    if (!copy) {
        return nullptr;
    }
    {
        // Same size and resolution: drawn at its physical size, the source
        // lands on the copy pixel for pixel.
        Gdiplus::Graphics surface(copy.get());
        if (!succeeded(surface.GetLastStatus(), "GdipGetImageGraphicsContext") ||
            !succeeded(surface.DrawImage(&source, 0, 0), "GdipDrawImageI")) {
            return nullptr;
        }
    }
    // The 24- and 32-bit formats are seen in their own layout; any other
    // format with alpha through a 32-bit view, without alpha through a 24-bit
    // one, written back into the copy's format on unlock.
    const bool alpha = Gdiplus::IsAlphaPixelFormat(format);
    const int bytesPerPixel = alpha ? 4 : 3;
    const int width = static_cast<int>(copy->GetWidth());
    const int height = static_cast<int>(copy->GetHeight());
    {
        // Written back, and so visible in the copy, when the lock ends.
        const LockedBits bits(*copy, width, height, Gdiplus::ImageLockModeWrite,
                              alpha ? Gdiplus::PixelFormat32bppARGB : Gdiplus::PixelFormat24bppRGB);
        if (!bits.ok()) {
            return nullptr;
        }
        for (int y = 0; y < height; ++y) {
            std::uint8_t* pixel = bits.row(y);
            for (int x = 0; x < width; ++x, pixel += bytesPerPixel) {
                const auto gray = static_cast<std::uint8_t>(brightness(pixel[1], pixel[2]));
                pixel[0] = gray;
                pixel[1] = gray;
                pixel[2] = gray;
            }
        }
    }
    return copy;
}

} // namespace Drawing::GDIPLUS::Raster
