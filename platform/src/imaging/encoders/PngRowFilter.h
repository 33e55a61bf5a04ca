#pragma once
// PNG row filtering (ISO/IEC 15948 §9), chosen per row by the smallest sum of
// the filtered bytes read as signed magnitudes (the heuristic libpng uses).
// A first pass tries None and Up: Up turns a row equal to the one above into
// zeros, which covers the blank and flat areas of rendered pages. Only a row
// that both leave busy (on average more than busyRowMagnitude per byte:
// photographs, smooth gradients) is tried with Sub and Paeth as well, in a
// second pass; Average is never used (it rarely wins where Paeth is tried).

#include "platform/WinTypes.h"

#include <cstddef>

namespace Gdiplus::Encoders {

inline constexpr std::size_t busyRowMagnitude = 2;

// Writes the filter type byte and the filtered row (bytes + 1 bytes) to out.
// bpp is the distance to the byte of the pixel on the left (bytes per pixel,
// 1 below 8 bits per pixel). previous is the unfiltered row above, or null for
// the first row. row, previous and out must not overlap.
void filterPngRow(const BYTE* row, const BYTE* previous, std::size_t bytes, std::size_t bpp,
                  BYTE* out);

} // namespace Gdiplus::Encoders
