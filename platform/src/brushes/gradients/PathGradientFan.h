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

#include "brushes/gradients/PathGradient.h"
#include "brushes/gradients/PixelBox.h"

#include "core/Affine.h"
#include "core/CairoPtr.h"
#include "geometry/DeviceRange.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Gdiplus::detail {

struct FanTriangle;

// A path gradient prepared for one world → device mapping, painted box by
// box. The fan and the boundary are held in device pixels relative to an
// origin that depends on the boundary alone, so a pixel's colour does not
// depend on the rows of the box that holds it: boxes of the same columns
// that tile a fill paint it exactly as one box over the whole fill would.
// (The fan's ramp does not depend on the columns either, but Cairo's
// anti-aliasing rasteriser cuts the boundary at an image's sides its own way.)
class PathGradientFan {
public:
    // worldToDevice maps world coordinates to device pixels whose centres are
    // at half-integers (Cairo's convention) and must be invertible. edge is
    // the boundary's edge quality. A boundary that is not star-shaped around
    // the centre paints its overlapping fan triangles in boundary order, the
    // later on top. With seen, only boxes within it are painted: the boundary
    // is flattened finely where it is near those pixels and coarsely where it
    // only sends rays into them (see FanFocus), so that a boundary far larger
    // than the page costs vertices by the page, not by its own size.
    PathGradientFan(const PathGradientSettings& s, const Affine& worldToDevice,
                    cairo_antialias_t edge, const std::optional<PixelBox>& seen = std::nullopt);
    PathGradientFan(const PathGradientFan&) = delete;
    PathGradientFan& operator=(const PathGradientFan&) = delete;
    ~PathGradientFan();

    // An image of box's size whose pixel (i, j) holds the brush's
    // premultiplied colour at device pixel (box.x + i, box.y + j),
    // transparent outside the boundary; null when there is no memory for it.
    // box lies within Cairo's coordinate range (|x|, |y| < 2^23).
    SurfacePtr paint(const PixelBox& box) const;

    // Triangles of the fan, for tests that count the work.
    size_t triangleCount() const;

private:
    // Device pixel (originX_, originY_) is pixel (0, 0) of the fan's space.
    int originX_ = 0, originY_ = 0;
    std::vector<std::uint32_t> ramp_;
    std::vector<FanTriangle> triangles_;
    // The boundary in the fan's space, on Cairo's fixed-point grid where it
    // fits that grid, in double precision otherwise; masks go through the
    // range rewrite (see DeviceRange) for the image they mask.
    DeviceOutline outline_;
    bool outlineOk_ = false;
    cairo_fill_rule_t fillRule_;
    cairo_antialias_t edge_;
};

} // namespace Gdiplus::detail
