#pragma once

#include "Drawing/Bitmap.h"
#include "PixelPlane.h"

namespace Drawing::detail {

// Moving a bitmap's pixels into the scaler's working layout and back.
//
// Bytes per pixel (3 or 4; the caller checks) and what they are taken to mean:
//   3: B, G, R, opaque: alpha 255 in the plane.
//   4: B, G, R, A with straight alpha, as the platform's 32-bit ARGB bitmaps
//      hold them. Filtering straight colors would let the color of
//      transparent pixels bleed into their visible neighbours, so the
//      colors are premultiplied on the way in and divided back on the way
//      out (each step rounded to the nearest byte). Opaque pixels pass
//      through unchanged; at partial alpha the color keeps the precision
//      of its premultiplied value (a few units at very low alpha), and a
//      pixel that ends up fully transparent comes out as 0, 0, 0, 0.

PixelPlane unpack(const Bitmap& bitmap);
// The plane to scale bitmap from: its own rows, read in place, when they hold
// the plane's values already (4 bytes per pixel, every pixel opaque, whole
// words), else unpack's copy. Either way the same values; the bitmap must
// outlive the plane.
PixelPlane sourcePlane(const Bitmap& bitmap);
// Writes plane into rows of bytesPerPixel * plane.width bytes at target.
void pack(const PixelPlane& plane, int bytesPerPixel, std::uint8_t* target);

} // namespace Drawing::detail
