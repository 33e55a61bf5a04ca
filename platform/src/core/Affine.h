#pragma once
// 2-D affine transform in GDI+'s row-vector convention: p' = p·M with
// M = [m11 m12; m21 m22; dx dy]. Stored in double; the flat API exchanges floats.

#include "platform/GdiplusEnums.h"
#include "platform/GdiplusTypes.h"

#include <cairo.h>

namespace Gdiplus::detail {

struct Affine {
    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0, dx = 0.0, dy = 0.0;

    static Affine translation(double tx, double ty) { return {1.0, 0.0, 0.0, 1.0, tx, ty}; }
    static Affine scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    static Affine rotation(double degrees);

    // a·b: a acts first, then b.
    friend Affine operator*(const Affine& a, const Affine& b) {
        return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
                a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
                a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
    }

    // Prepend: this := m·this (m acts first). Append: this := this·m.
    void combine(const Affine& m, MatrixOrder order) {
        *this = order == MatrixOrderAppend ? *this * m : m * *this;
    }

    double determinant() const { return m11 * m22 - m12 * m21; }
    bool isFinite() const;
    bool isInvertible() const;
    bool isIdentity() const {
        return m11 == 1.0 && m12 == 0.0 && m21 == 0.0 && m22 == 1.0 && dx == 0.0 && dy == 0.0;
    }
    // Precondition: isInvertible().
    Affine inverse() const;

    void apply(double& x, double& y) const {
        const double nx = x * m11 + y * m21 + dx;
        y = x * m12 + y * m22 + dy;
        x = nx;
    }
    PointF apply(const PointF& p) const {
        double x = p.X, y = p.Y;
        apply(x, y);
        return PointF(static_cast<REAL>(x), static_cast<REAL>(y));
    }
    // Bounding box of the transformed rectangle.
    RectF applyBounds(const RectF& r) const;

    cairo_matrix_t toCairo() const {
        cairo_matrix_t m;
        cairo_matrix_init(&m, m11, m12, m21, m22, dx, dy);
        return m;
    }
};

} // namespace Gdiplus::detail
