#pragma once

#include "Drawing/Bitmap.h"

namespace Drawing::detail {

// Nearest resampling straight from bitmap to bitmap, without the scaler's
// working planes: each target pixel is a copy of the source pixel under its
// centre, the lower one where a centre falls on a pixel boundary (as pixman's
// nearest filter picks). Pixels are moved as bytes, so every pixel size works
// and colors are exact; a 4-byte pixel whose alpha is 0 is written as
// 0, 0, 0, 0, as the filtered resampling leaves transparent pixels. target
// must have the source's bytes per pixel and rows of bytesPerPixel * width.
void resampleNearest(const Bitmap& source, Bitmap& target);

} // namespace Drawing::detail
