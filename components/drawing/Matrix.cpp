#include "Drawing/Matrix.h"

#include <cmath>
#include <numbers>

namespace Drawing {

namespace {

using Elements = std::array<double, 6>;

Elements widen(const std::array<float, 6>& m) {
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

// a * b in the row-vector convention: a acts first, then b. Computed in double
// so that a chain of operations rounds to float once per step, not per term.
std::array<float, 6> product(const std::array<float, 6>& left, const std::array<float, 6>& right) {
    const Elements a = widen(left);
    const Elements b = widen(right);
    return {
        static_cast<float>(a[0] * b[0] + a[1] * b[2]),
        static_cast<float>(a[0] * b[1] + a[1] * b[3]),
        static_cast<float>(a[2] * b[0] + a[3] * b[2]),
        static_cast<float>(a[2] * b[1] + a[3] * b[3]),
        static_cast<float>(a[4] * b[0] + a[5] * b[2] + b[4]),
        static_cast<float>(a[4] * b[1] + a[5] * b[3] + b[5]),
    };
}

// Relative tolerance for "equal up to float noise" in isRotationMatrix: a few
// float ulps of the scale, enough for sin/cos of rotate() and a product chain.
constexpr double kRotationTolerance = 1e-5;

} // namespace

Matrix::Matrix(float scaleX, float shearY, float shearX, float scaleY, float translateX,
               float translateY)
    : m{scaleX, shearY, shearX, scaleY, translateX, translateY} {}

bool Matrix::isIdentity() const {
    return m == Matrix().m;
}

bool Matrix::isRotationMatrix(float& angle) const {
    const Elements e = widen(m);
    if (!std::isfinite(e[0]) || !std::isfinite(e[1]) || !std::isfinite(e[2]) ||
        !std::isfinite(e[3])) {
        return false;
    }
    // A rotation by a with uniform scale s > 0 is [s cos a, s sin a; -s sin a, s cos a].
    const double scale = std::hypot(e[0], e[1]);
    if (!(scale > 0.0)) {
        return false;
    }
    const double tolerance = kRotationTolerance * scale;
    if (std::fabs(e[0] - e[3]) > tolerance || std::fabs(e[1] + e[2]) > tolerance) {
        return false;
    }
    double radians = std::atan2(e[1], e[0]);
    if (radians <= -std::numbers::pi) {
        radians = std::numbers::pi; // atan2(-0, negative) is -pi; the range is (-pi, pi]
    }
    angle = static_cast<float>(radians);
    return true;
}

void Matrix::setElements(float scaleX, float shearY, float shearX, float scaleY, float translateX,
                         float translateY) {
    m = {scaleX, shearY, shearX, scaleY, translateX, translateY};
}

void Matrix::reset() {
    m = Matrix().m;
}

void Matrix::multiply(const Matrix& other, bool prepend) {
    m = prepend ? product(other.m, m) : product(m, other.m);
}

void Matrix::translate(float dx, float dy, bool prepend) {
    multiply(Matrix(1.0f, 0.0f, 0.0f, 1.0f, dx, dy), prepend);
}

void Matrix::scale(float sx, float sy, bool prepend) {
    multiply(Matrix(sx, 0.0f, 0.0f, sy, 0.0f, 0.0f), prepend);
}

void Matrix::rotate(float degrees, bool prepend) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    multiply(Matrix(c, s, -s, c, 0.0f, 0.0f), prepend);
}

float Matrix::determinant() const {
    const Elements e = widen(m);
    return static_cast<float>(e[0] * e[3] - e[1] * e[2]);
}

bool Matrix::invert() {
    const Elements e = widen(m);
    const double det = e[0] * e[3] - e[1] * e[2];
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    const Elements inverse{
        e[3] / det,
        -e[1] / det,
        -e[2] / det,
        e[0] / det,
        (e[2] * e[5] - e[3] * e[4]) / det,
        (e[1] * e[4] - e[0] * e[5]) / det,
    };
    std::array<float, 6> result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = static_cast<float>(inverse[i]);
        if (!std::isfinite(result[i])) {
            return false; // a determinant so small that the inverse leaves the float range
        }
    }
    m = result;
    return true;
}

void Matrix::transformPoints(PointF* points, int count) const {
    if (points == nullptr) {
        return;
    }
    const Elements e = widen(m);
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x;
        const double y = points[i].y;
        points[i].x = static_cast<float>(x * e[0] + y * e[2] + e[4]);
        points[i].y = static_cast<float>(x * e[1] + y * e[3] + e[5]);
    }
}

void Matrix::transformVector(PointF& vector) const {
    const Elements e = widen(m);
    const double x = vector.x;
    const double y = vector.y;
    vector.x = static_cast<float>(x * e[0] + y * e[2]);
    vector.y = static_cast<float>(x * e[1] + y * e[3]);
}

} // namespace Drawing
