#pragma once

#include "Drawing/Matrix.h"

#include <cmath>
#include <optional>

namespace PdfRender {

// A 2-D affine map in double precision, in the row-vector convention that
// Poppler and the drawing model share: (x, y) maps to
// (a*x + c*y + e, b*x + d*y + f). The replay composes matrices in double and
// rounds to the model's float matrix once, at the call that needs it.
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    static Affine fromArray(const double* m) { return {m[0], m[1], m[2], m[3], m[4], m[5]}; }
    static Affine scale(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    static Affine translate(double tx, double ty) { return {1.0, 0.0, 0.0, 1.0, tx, ty}; }

    // first, then second: the map that applies `first` and then `second`.
    static Affine then(const Affine& first, const Affine& second) {
        return {first.a * second.a + first.b * second.c,
                first.a * second.b + first.b * second.d,
                first.c * second.a + first.d * second.c,
                first.c * second.b + first.d * second.d,
                first.e * second.a + first.f * second.c + second.e,
                first.e * second.b + first.f * second.d + second.f};
    }

    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + e;
        outY = b * x + d * y + f;
    }

    double determinant() const { return a * d - b * c; }

    bool isFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(e) && std::isfinite(f);
    }

    // Nothing for a map that flattens the plane (or holds NaN or infinity).
    std::optional<Affine> inverse() const {
        const double det = determinant();
        if (!isFinite() || !std::isfinite(det) || std::fabs(det) < 1e-300) {
            return std::nullopt;
        }
        const Affine inv{
            d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
        if (!inv.isFinite()) {
            return std::nullopt;
        }
        return inv;
    }

    // Length of the image of the unit x and y vectors: how many target units
    // one source unit spans along each source axis.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }

    Drawing::Matrix toModel() const {
        return Drawing::Matrix(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
                               static_cast<float>(d), static_cast<float>(e), static_cast<float>(f));
    }
};

} // namespace PdfRender
