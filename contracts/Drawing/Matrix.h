#pragma once

#include "Core/Export.h"
#include "Drawing/Geometry.h"

#include <array>

namespace Drawing {

// A 2-D affine transformation of six floats in the row-vector convention that
// GDI+ uses: (x, y) maps to (x*m11 + y*m21 + dx, x*m12 + y*m22 + dy), with
// m11 = scaleX, m12 = shearY, m21 = shearX, m22 = scaleY.
class ORVANE_API Matrix {
public:
    // The identity.
    Matrix() = default;
    Matrix(float scaleX, float shearY, float shearX, float scaleY, float translateX,
           float translateY);

    bool isIdentity() const;
    // True when the linear part is a rotation, possibly with a uniform positive
    // scale (any translation); angle then receives the rotation in radians,
    // atan2(m12, m11), in (-pi, pi]. Otherwise false and angle is left as it was.
    bool isRotationMatrix(float& angle) const;

    float getScaleX() const { return m[0]; }
    float getShearY() const { return m[1]; }
    float getShearX() const { return m[2]; }
    float getScaleY() const { return m[3]; }
    float getTranslateX() const { return m[4]; }
    float getTranslateY() const { return m[5]; }
    // m11, m12, m21, m22, dx, dy.
    std::array<float, 6> getElements() const { return m; }
    void setElements(float scaleX, float shearY, float shearX, float scaleY, float translateX,
                     float translateY);
    void reset();

    // this := other * this (other acts first) when prepend, this := this * other otherwise.
    void multiply(const Matrix& other, bool prepend = true);
    void translate(float dx, float dy, bool prepend = true);
    void scale(float sx, float sy, bool prepend = true);
    // Degrees, positive turns x towards y.
    void rotate(float degrees, bool prepend = true);
    float determinant() const;
    // False, and the matrix unchanged, when it cannot be inverted.
    bool invert();

    void transformPoints(PointF* points, int count) const;
    void transformPoint(PointF& point) const { transformPoints(&point, 1); }
    // Applies the linear part only (no translation).
    void transformVector(PointF& vector) const;

    friend bool operator==(const Matrix&, const Matrix&) = default;

private:
    std::array<float, 6> m{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
};

} // namespace Drawing
