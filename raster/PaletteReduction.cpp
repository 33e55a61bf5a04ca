// Color reduction mode 8: 256 colors learned by NeuQuant from a 24-bit copy
// of the source, every pixel mapped to its nearest learned color.
#include "raster/ColorReductions.h"
#include "raster/LockedBits.h"
#include "raster/NeuQuant.h"
#include "raster/PackedPicture.h"
#include "raster/RasterStatus.h"

#include <array>

namespace Drawing::GDIPLUS::Raster {

namespace {

// The source drawn on a new 24-bit bitmap of its size and resolution, pixel
// for pixel (drawn at its physical size, which is the same).
std::unique_ptr<Gdiplus::Bitmap> opaqueCopy(Gdiplus::Bitmap& source) {
    std::unique_ptr<Gdiplus::Bitmap> copy = newBitmapLike(source, Gdiplus::PixelFormat24bppRGB);
    if (!copy) {
        return nullptr;
    }
    Gdiplus::Graphics surface(copy.get());
    if (!succeeded(surface.GetLastStatus(), "GdipGetImageGraphicsContext") ||
        !succeeded(surface.DrawImage(&source, 0, 0), "GdipDrawImageI")) {
        return nullptr;
    }
    return copy;
}

} // namespace

std::unique_ptr<Gdiplus::Bitmap> reduceToLearnedPalette(Gdiplus::Bitmap& source) {
    const std::unique_ptr<Gdiplus::Bitmap> copy = opaqueCopy(source);
    if (!copy) {
        return nullptr;
    }
    std::unique_ptr<Gdiplus::Bitmap> result =
        newBitmapLike(source, Gdiplus::PixelFormat8bppIndexed);
    if (!result) {
        return nullptr;
    }
    std::array<ARGB, NeuQuant::kNetworkSize> palette{};
    {
        const PackedPicture picture(*copy);
        if (!picture.ok()) {
            return nullptr;
        }
        NeuQuant quantizer(picture.data(), picture.length(), NeuQuant::kFastestSampleFactor);
        quantizer.learn();
        palette = quantizer.palette();

        const LockedBits out(*result, picture.width(), picture.height(),
                             Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat8bppIndexed);
        if (!out.ok()) {
            return nullptr;
        }
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t* pixel = picture.row(y);
            std::uint8_t* indices = out.row(y);
            for (int x = 0; x < picture.width(); ++x, pixel += 3) {
                indices[x] =
                    static_cast<std::uint8_t>(quantizer.nearest(pixel[0], pixel[1], pixel[2]));
            }
        }
    }
    installPalette(*result, palette.data(), NeuQuant::kNetworkSize);
    return result;
}

} // namespace Drawing::GDIPLUS::Raster
