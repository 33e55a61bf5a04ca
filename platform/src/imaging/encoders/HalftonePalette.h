#pragma once
// The fixed 256-entry halftone palette that colour images are reduced to when
// a format needs indices (GIF; TIFF at colour depth 4 or 8). It is the layer's
// default palette of new 8bppIndexed bitmaps:
//   0–15   the 16 standard colours (black, maroon, green, olive, navy, purple,
//          teal, silver, gray, red, lime, yellow, blue, fuchsia, aqua, white),
//   16–39  transparent black (reserved),
//   40–255 the 6×6×6 cube with channel steps 0x00, 0x33, …, 0xFF, blue
//          varying fastest: index 40 + 36 r + 6 g + b.
//
// Reduction is nearest colour without dithering: smallest squared RGB distance
// among the opaque entries, alpha ignored, the lowest index winning a tie (so
// white is 15, not 255). Dithering would change pixel values that callers can
// predict today; the 6-level cube already bounds the error to 25 per channel.

#include "platform/WinTypes.h"

#include <array>

namespace Gdiplus::Encoders {

const std::array<ARGB, 256>& halftonePalette();

// Nearest opaque halftone entry of the colour r, g, b.
BYTE nearestHalftone(unsigned r, unsigned g, unsigned b);
// Nearest of the 16 standard colours (entries 0–15).
BYTE nearestStandardColour(unsigned r, unsigned g, unsigned b);

} // namespace Gdiplus::Encoders
