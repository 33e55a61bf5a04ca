#pragma once
// Rasterisation of a path gradient. Within the triangle spanned by the centre
// c and one straight boundary edge ab, a point p = c + s·(q − c) with q on ab
// has t = 1 − s, and s is an affine function of p (its distance from c along
// the edge's normal divided by the edge line's distance from c). The fan of
// triangles from c over the flattened boundary is scan-converted here with
// that affine ramp per triangle: exact for the flattened boundary, one pass
// over the pixels, and neighbouring triangles share their sides exactly, so
// they neither overlap nor leave seams. The boundary path then masks the fan
// with the fill's own edge quality (Cairo).

#include "PathGradient.h"

#include "../Affine.h"
#include "../CairoPtr.h"

namespace Gdiplus::detail {

// Device pixels [x, x + width) × [y, y + height).
struct PixelBox {
    int x, y, width, height;
};

// An image of box's size whose pixel (i, j) holds the brush's premultiplied
// colour at device pixel (box.x + i, box.y + j), transparent outside the
// boundary. worldToDevice maps world coordinates to device pixels whose
// centres are at half-integers (Cairo's convention) and must be invertible.
// A boundary that is not star-shaped around the centre paints its
// overlapping fan triangles in boundary order, the later on top. The result
// may be a Cairo error surface (no memory).
SurfacePtr paintPathGradient(const PathGradientSettings& s, const Affine& worldToDevice,
                             const PixelBox& box, cairo_antialias_t edge);

} // namespace Gdiplus::detail
