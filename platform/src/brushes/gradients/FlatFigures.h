#pragma once
// A path's figures as closed polygons, for the geometry that works on straight
// edges (fans, centroids).

#include "core/Affine.h"
#include "geometry/PathData.h"

#include <vector>

namespace Gdiplus::detail {

struct Vec2 {
    double x, y;
};

// One polygon per figure, in the path's own coordinates, every figure taken as
// closed: no vertex repeats its predecessor, the last differs from the first. Curves are flattened
// so that no chord strays more than tolerance from its curve once mapped by toDevice (which must be
// invertible); Cairo does the flattening there, so coordinates are exact to 1/256 of a toDevice
// unit. Paths that toDevice takes beyond Cairo's fixed-point range are flattened in double
// precision instead.
// Cairo holds path coordinates as 24.8 fixed-point numbers: paths that a
// mapping takes beyond this are kept in double precision instead.
inline constexpr double kFixedPointLimit = 4194304.0;
// Whether every point of path mapped by toDevice lies within kFixedPointLimit.
bool withinFixedPoint(const PathData& path, const Affine& toDevice);

std::vector<std::vector<Vec2>> flattenFigures(const PathData& path, const Affine& toDevice,
                                              double tolerance);

// The pixels a fan of triangles from centre over a boundary is seen in:
// box [x0, x1] × [y0, y1] in toDevice units. A boundary piece away from the
// box brings colour into it only along rays from the centre, where a chord
// that strays δ from its curve at distance R from the centre moves the ramp
// by about δ·D/R² (D: the box's farthest point from the centre); such pieces
// are flattened to the tolerance that keeps this under kFanRampError.
struct FanFocus {
    double x0, y0, x1, y1;
    Vec2 centre;
};
inline constexpr double kFanRampError = 1.0 / 16384.0;

// As above, with tolerance kept where the fan is seen and relaxed away from
// it: the vertices grow with the box, not with the boundary's size.
std::vector<std::vector<Vec2>> flattenFigures(const PathData& path, const Affine& toDevice,
                                              double tolerance, const FanFocus& focus);

} // namespace Gdiplus::detail
