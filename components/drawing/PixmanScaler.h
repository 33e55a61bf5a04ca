#pragma once

#include "PixelPlane.h"

namespace Drawing::detail {

// Scales source onto target (target's size is the size wanted) with pixman's
// separable filtering, one axis at a time. Edges repeat their outermost
// pixels, so an image does not fade towards transparent black at its border.
// Each axis has a filter that suits its own scale:
//   - enlarging: cubic reconstruction (Mitchell-Netravali, as pixman defines
//     its cubic kernel), point-sampled: smooth curves with little ringing;
//   - reducing: box reconstruction sampled with a box as wide as the scale,
//     so every target pixel is the area average of the source pixels it
//     covers (no aliasing, no ringing, and exactly the identity at scale 1);
//   - an axis whose size does not change is not filtered at all.
// Every pass's weights sum to one exactly, so a uniform image stays uniform.
// Nearest resampling does not come here (NearestResample.h).
void scale(const PixelPlane& source, PixelPlane& target);

} // namespace Drawing::detail
