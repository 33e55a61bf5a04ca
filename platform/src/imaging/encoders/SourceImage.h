#pragma once
// What an encoder needs to know about the image it writes, read once through
// the flat API: size, pixel format, resolution and (for indexed formats) the
// colour table.

#include "platform/GdiplusFlat.h"

#include <vector>

namespace Gdiplus::Encoders {

struct SourceImage {
    GpBitmap* bitmap = nullptr;
    UINT width = 0;
    UINT height = 0;
    PixelFormat format = PixelFormatUndefined;
    // Dots per inch; a non-finite or non-positive resolution reads as 96.
    REAL dpiX = 96.0f;
    REAL dpiY = 96.0f;
};

// Fills out for a bitmap image. Not a bitmap → InvalidParameter; a zero-sized
// image → InvalidParameter.
Status describeImage(GpImage* image, SourceImage& out);

// The colour table of an indexed image, extended with opaque black (the colour
// the layer shows for an index past the table) so that every index a pixel uses
// has an entry. Never more than 2^bpp entries, never empty.
Status readPalette(const SourceImage& image, std::vector<ARGB>& entries);

// Density conversions shared by the formats that store it per metre.
std::uint32_t pixelsPerMetre(REAL dpi);

// Largest image side any encoder accepts, checked before sizes are
// multiplied; the formats apply their own smaller limits on top.
constexpr UINT kMaxSide = 1u << 20;
// Bytes of one row of width pixels at bitsPerPixel (1–64), without padding;
// 0 for a width of 0 or beyond maxSide.
std::size_t rowBytesChecked(UINT width, UINT bitsPerPixel);

} // namespace Gdiplus::Encoders
