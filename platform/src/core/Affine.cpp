/*
 * Holds the longer operations of the double-precision transform: building a rotation, testing for
 * and computing an inverse, and bounding a transformed rectangle.
 */
#include "core/Affine.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus::detail {

Affine Affine::rotation(double degrees) {
    const double r = degrees * M_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // With row vectors, 90 degrees takes (1, 0) to (0, 1).
    return {c, s, -s, c, 0.0, 0.0};
}

bool Affine::isFinite() const {
    return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
           std::isfinite(dx) && std::isfinite(dy);
}

bool Affine::isInvertible() const {
    const double det = determinant();
    // A tiny determinant can be non-zero and still have no finite reciprocal: 1 / 1e-310 overflows
    // to infinity.
    return isFinite() && std::isfinite(det) && det != 0.0 && std::isfinite(1.0 / det);
}

Affine Affine::inverse() const {
    const double det = determinant();
    const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
    // The offset is carried back through the inverted linear part: scale 2 with dx 10 gives scale
    // 0.5 with dx -5.
    return {i11, i12, i21, i22, -(dx * i11 + dy * i21), -(dx * i12 + dy * i22)};
}

RectF Affine::applyBounds(const RectF& r) const {
    const double x0 = r.X, y0 = r.Y, x1 = x0 + static_cast<double>(r.Width),
                 y1 = y0 + static_cast<double>(r.Height);
    double xs[4] = {x0, x1, x0, x1};
    double ys[4] = {y0, y0, y1, y1};
    // All four corners are needed, since under rotation or shear any of them can be an extreme.
    for (int i = 0; i < 4; ++i) {
        apply(xs[i], ys[i]);
    }
    const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
    const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
    return RectF(static_cast<REAL>(*minX), static_cast<REAL>(*minY),
                 static_cast<REAL>(*maxX - *minX), static_cast<REAL>(*maxY - *minY));
}

} // namespace Gdiplus::detail
