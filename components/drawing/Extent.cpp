#include "Extent.h"

#include <algorithm>
#include <cmath>

namespace Drawing::detail {

namespace {

double cubicAt(double p0, double p1, double p2, double p3, double t) {
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// Parameters t in (0, 1) where the derivative of one coordinate of the cubic
// vanishes. The derivative divided by 3 is a t^2 + b t + c with the
// coefficients below; returns how many roots were written to roots.
int criticalPoints(double p0, double p1, double p2, double p3, double roots[2]) {
    const double d0 = p1 - p0;
    const double d1 = p2 - p1;
    const double d2 = p3 - p2;
    const double a = d0 - 2.0 * d1 + d2;
    const double b = 2.0 * (d1 - d0);
    const double c = d0;
    int count = 0;
    const auto keep = [&](double t) {
        if (t > 0.0 && t < 1.0) {
            roots[count++] = t;
        }
    };
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (scale == 0.0) {
        return 0; // constant coordinate
    }
    if (std::fabs(a) <= 1e-12 * scale) {
        if (b != 0.0) {
            keep(-c / b); // the derivative is linear
        }
        return count;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0) {
        return 0;
    }
    const double root = std::sqrt(discriminant);
    // The numerically stable pair of roots of a quadratic.
    const double q = -0.5 * (b + std::copysign(root, b));
    keep(q / a);
    if (q != 0.0) {
        keep(c / q);
    }
    return count;
}

} // namespace

void Extent::include(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void Extent::includeCubic(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3) {
    include(p0.x, p0.y);
    include(p3.x, p3.y);
    double roots[2];
    for (int axis = 0; axis < 2; ++axis) {
        const auto coordinate = [axis](const PointF& p) {
            return static_cast<double>(axis == 0 ? p.x : p.y);
        };
        const int count =
            criticalPoints(coordinate(p0), coordinate(p1), coordinate(p2), coordinate(p3), roots);
        for (int i = 0; i < count; ++i) {
            const double t = roots[i];
            include(cubicAt(p0.x, p1.x, p2.x, p3.x, t), cubicAt(p0.y, p1.y, p2.y, p3.y, t));
        }
    }
}

RectF Extent::toRect() const {
    if (empty) {
        return RectF();
    }
    const auto left = static_cast<float>(minX);
    const auto top = static_cast<float>(minY);
    return RectF(left, top, static_cast<float>(maxX) - left, static_cast<float>(maxY) - top);
}

} // namespace Drawing::detail
