#pragma once

#include "platform/Gdiplus.h"

#include <cstdint>
#include <memory>

namespace Drawing::GDIPLUS::Raster {

// The routines behind the color reduction modes. Each returns a new bitmap of
// the source's size and resolution and leaves the source unchanged; null when
// the source cannot be read or the result cannot be made (GDI+ failures are
// traced, not raised).

// The brightness the black-and-white and gray modes use: the mean of green
// and red, rounded down; blue does not take part.
constexpr int brightness(std::uint8_t green, std::uint8_t red) {
    return (green + red) / 2;
}

// Brightness at or below this is black in black and white.
constexpr int kBlackThreshold = 118;

// Mode 1: 1 bit per pixel, index 0 white, index 1 black.
std::unique_ptr<Gdiplus::Bitmap> reduceToBlackAndWhite(Gdiplus::Bitmap& source);

// Mode -24: a copy in the source's pixel format with blue, green and red of
// every pixel set to its brightness; alpha kept.
std::unique_ptr<Gdiplus::Bitmap> reduceToGray(Gdiplus::Bitmap& source);

// Mode 8: 8 bits per pixel over 256 colors learned by NeuQuant.
std::unique_ptr<Gdiplus::Bitmap> reduceToLearnedPalette(Gdiplus::Bitmap& source);

// A new bitmap of the source's size in format, with the source's resolution;
// null when it cannot be made.
std::unique_ptr<Gdiplus::Bitmap> newBitmapLike(const Gdiplus::Bitmap& source,
                                               Gdiplus::PixelFormat format);

// Installs count (at most 256) entries as the bitmap's palette, flags 0.
bool installPalette(Gdiplus::Bitmap& bitmap, const ARGB* entries, unsigned count);

} // namespace Drawing::GDIPLUS::Raster
