#pragma once

#include "Drawing/Geometry.h"

namespace Drawing::detail {

// The running bounds of the points an outline passes through. Points with a
// non-finite coordinate are left out: they have no place on a page.
class Extent {
public:
    void include(double x, double y);
    // The cubic Bezier from p0 via p1, p2 to p3: its end points and the
    // extremes in between (where the derivative of x or y is zero), not the
    // control points themselves.
    void includeCubic(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3);

    bool isEmpty() const { return empty; }
    // RectF() when no point was included.
    RectF toRect() const;

private:
    bool empty = true;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};

} // namespace Drawing::detail
