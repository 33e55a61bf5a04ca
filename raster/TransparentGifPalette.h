#pragma once

#include "platform/WinTypes.h"

namespace Drawing::GDIPLUS::Raster {

// The 256-color palette of transparent GIF pages:
//   0         fully transparent (the only entry with alpha 0, so the GIF
//             encoder makes it the transparent index);
//   1 - 216   the 6 x 6 x 6 color cube, levels 0, 51, ..., 255 per channel;
//   217 - 251 35 grays that, with the cube's six, make a 41-step gray ramp
//             (anti-aliased text and edges on white stay neutral);
//   252 - 255 unused, opaque black.
namespace TransparentGifPalette {

constexpr int kEntries = 256;
constexpr BYTE kTransparentIndex = 0;

// The ARGB color of a palette entry, 0 <= index < kEntries.
ARGB entry(int index);
// The entry for a straight-alpha pixel: the transparent one for alpha below
// one half, else the nearest opaque one (sum of the channel differences).
BYTE indexOf(BYTE red, BYTE green, BYTE blue, BYTE alpha);

} // namespace TransparentGifPalette

} // namespace Drawing::GDIPLUS::Raster
