#pragma once

#include "Drawing/Bitmap.h"
#include "PixelPlane.h"

namespace Drawing::Detail {

// Scales source onto target (both of the same layout; target's size is the
// size wanted) with pixman. Edges repeat their outermost pixels, so an image
// does not fade towards transparent black at its border.
//
// Nearest: each target pixel takes the source pixel under its centre.
// Smooth (any other method; Byte8 planes always use nearest, since their
// bytes cannot be blended): separable filtering, one axis at a time, each
// axis with a filter that suits its own scale:
//   - enlarging: cubic reconstruction (Mitchell-Netravali, as pixman defines
//     its cubic kernel), point-sampled: smooth curves with little ringing;
//   - reducing: box reconstruction sampled with a box as wide as the scale,
//     so every target pixel is the area average of the source pixels it
//     covers (no aliasing, no ringing, and exactly the identity at scale 1);
//   - an axis whose size does not change is not filtered at all.
// Every pass's weights sum to one exactly, so a uniform image stays uniform.
void scale(const PixelPlane& source, PixelPlane& target, ImageResamplingMethod method);

} // namespace Drawing::Detail
