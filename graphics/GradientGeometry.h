#pragma once

#include "Drawing/Geometry.h"

#include <optional>
#include <vector>

namespace Drawing::GDIPLUS {

// The start S and end E of a padded linear gradient: the line through p1 and
// p2 stretched so that S..E covers bounds, S on the side of p1. A vector whose
// x (or else y) values truncate to the same integer is taken as exactly
// vertical at p1.x (horizontal at p1.y).
void stretchOverBounds(const Drawing::PointF& p1, const Drawing::PointF& p2,
                       const Drawing::RectF& bounds, Drawing::PointF& s, Drawing::PointF& e);

// The stop positions of the vector p1..p2 moved onto the stretched line
// s..e; the first and the last entry (0 and 1) stay.
void remapPadPositions(std::vector<float>& positions, const Drawing::PointF& p1,
                       const Drawing::PointF& p2, const Drawing::PointF& s,
                       const Drawing::PointF& e);

// The semi-axes of the ellipse about centre with the proportions rx : ry whose
// shorter semi-axis reaches the farthest corner of bounds. Nothing when it
// cannot be made: a radius that vanishes in one direction only (the ellipse
// would be unbounded) or nothing to cover.
struct CoveringEllipse {
    double ex;
    double ey;
};
std::optional<CoveringEllipse> coveringEllipse(const Drawing::PointF& centre, float rx, float ry,
                                               const Drawing::RectF& bounds);

} // namespace Drawing::GDIPLUS
