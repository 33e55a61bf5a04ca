// Color reduction mode 1: black and white by a fixed brightness threshold.
#include "raster/ColorReductions.h"
#include "raster/LockedBits.h"
#include "raster/PackedPicture.h"

namespace Drawing::GDIPLUS::Raster {

namespace {
constexpr ARGB kWhite = 0xFFFFFFFFu;
constexpr ARGB kBlack = 0xFF000000u;
} // namespace

// Judges each pixel on its own against the threshold, carrying no error over to its neighbours, so
// shades turn into flat areas and not into dot patterns. A null result means that the source could
// not be read or the new bitmap not made or locked.
std::unique_ptr<Gdiplus::Bitmap> reduceToBlackAndWhite(Gdiplus::Bitmap& source) {
    const PackedPicture picture(source);
    if (!picture.ok()) {
        return nullptr;
    }
    std::unique_ptr<Gdiplus::Bitmap> result =
        newBitmapLike(source, Gdiplus::PixelFormat1bppIndexed);
    if (!result) {
        return nullptr;
    }
    {
        // A new bitmap has every bit 0: only the dark pixels are written.
        const LockedBits out(*result, picture.width(), picture.height(),
                             Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat1bppIndexed);
        if (!out.ok()) {
            return nullptr;
        }
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t* pixel = picture.row(y);
            std::uint8_t* bitsOut = out.row(y);
            for (int x = 0; x < picture.width(); ++x, pixel += 3) {
                if (brightness(pixel[1], pixel[2]) <= kBlackThreshold) {
                    // Eight pixels share a byte, the leftmost in the highest bit: x = 10 sets 0x20
                    // in byte 1.
                    bitsOut[x / 8] = static_cast<std::uint8_t>(bitsOut[x / 8] | 0x80u >> (x % 8));
                }
            }
        }
    }
    // The order is tied to the loop above: untouched bits are index 0, white, and set bits are
    // index 1, black.
    const ARGB palette[] = {kWhite, kBlack};
    installPalette(*result, palette, 2);
    return result;
}

} // namespace Drawing::GDIPLUS::Raster
