/*
 * Pins the conventions of the affine Matrix: its element order, its use of row vectors and the
 * side on which a new operation is composed. Composition and inversion are judged by where probe
 * points land, within a tolerance, rather than by comparing elements. Inversion and rotation
 * detection are also tested for failure, where the matrix or the output angle has to stay as it
 * was.
 */
#include "Drawing/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Drawing::Matrix;
using Drawing::PointF;

// The point is taken by value because transformPoint changes its argument in place; the caller's
// point survives.
PointF mapped(const Matrix& m, PointF p) {
    m.transformPoint(p);
    return p;
}

void expectNear(PointF actual, PointF expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Matrix, DefaultIsIdentityAndElementsAreInGdiOrder) {
    Matrix m;
    EXPECT_TRUE(m.isIdentity());
    const Matrix e(1, 2, 3, 4, 5, 6);
    EXPECT_FALSE(e.isIdentity());
    EXPECT_EQ(e.getScaleX(), 1);
    EXPECT_EQ(e.getShearY(), 2);
    EXPECT_EQ(e.getShearX(), 3);
    EXPECT_EQ(e.getScaleY(), 4);
    EXPECT_EQ(e.getTranslateX(), 5);
    EXPECT_EQ(e.getTranslateY(), 6);
    EXPECT_EQ(e.getElements(), (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
    // Row vectors: (x, y) -> (x m11 + y m21 + dx, x m12 + y m22 + dy).
    expectNear(mapped(e, {10, 100}), {10 * 1 + 100 * 3 + 5, 10 * 2 + 100 * 4 + 6});
    Matrix r = e;
    r.reset();
    EXPECT_TRUE(r.isIdentity());
    // Resetting first means the equality below can come from setElements alone, which takes its
    // values in constructor order.
    r.setElements(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(r, e);
}

// The order of composition, stated by where a probe point lands. Prepending
// makes the new operation act first on points, appending makes it act last.
struct Composition {
    std::string name;
    std::function<void(Matrix&)> apply; // applied to scale (2, 3)
    PointF expected;                    // where (1, 1) lands
};

// With translate(10, 20), prepending sends (1, 1) to (11, 21) and then, scaled, to (22, 63);
// appending scales first to (2, 3) and then moves to (12, 23). Two scales commute, so both scale
// rows expect (10, 21) and say nothing about order; the other operations do.
TEST(Matrix, CompositionOrderTable) {
    const std::vector<Composition> cases = {
        {"translate prepend", [](Matrix& m) { m.translate(10, 20, true); }, {22, 63}},
        {"translate append", [](Matrix& m) { m.translate(10, 20, false); }, {12, 23}},
        {"scale prepend", [](Matrix& m) { m.scale(5, 7, true); }, {10, 21}},
        {"scale append", [](Matrix& m) { m.scale(5, 7, false); }, {10, 21}},
        // rotate(90) turns (x, y) into (-y, x).
        {"rotate prepend", [](Matrix& m) { m.rotate(90, true); }, {-2, 3}},
        {"rotate append", [](Matrix& m) { m.rotate(90, false); }, {-3, 2}},
        {"multiply prepend",
         [](Matrix& m) { m.multiply(Matrix(1, 0, 0, 1, 10, 20), true); },
         {22, 63}},
        {"multiply append",
         [](Matrix& m) { m.multiply(Matrix(1, 0, 0, 1, 10, 20), false); },
         {12, 23}},
        {"multiply default is prepend",
         [](Matrix& m) { m.multiply(Matrix(1, 0, 0, 1, 10, 20)); },
         {22, 63}},
    };
    for (const Composition& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m(2, 0, 0, 3, 0, 0);
        c.apply(m);
        expectNear(mapped(m, {1, 1}), c.expected);
    }
}

// Neither matrix has a zero element and the two do not commute, so a swapped order or a dropped
// term shows in the result.
TEST(Matrix, PrependedMatrixActsFirstForGeneralMatrices) {
    const Matrix a(1.5f, 0.25f, -0.5f, 2.0f, 3.0f, -4.0f);
    const Matrix b(0.5f, -1.0f, 0.75f, 1.25f, -2.0f, 7.0f);
    const PointF p(3.0f, -2.0f);
    Matrix prepended = a;
    prepended.multiply(b, true);
    expectNear(mapped(prepended, p), mapped(a, mapped(b, p)));
    Matrix appended = a;
    appended.multiply(b, false);
    expectNear(mapped(appended, p), mapped(b, mapped(a, p)));
}

// The translation separates the two calls: (1, 1) becomes (2, 3) as a vector but (102, 203) as a
// point.
TEST(Matrix, TransformVectorIgnoresTranslation) {
    const Matrix m(2, 0, 0, 3, 100, 200);
    PointF v(1, 1);
    m.transformVector(v);
    expectNear(v, {2, 3});
    PointF points[2] = {{0, 0}, {1, 1}};
    m.transformPoints(points, 2);
    expectNear(points[0], {100, 200});
    expectNear(points[1], {102, 203});
}

TEST(Matrix, InvertUndoesTheTransform) {
    Matrix m(1.5f, 0.25f, -0.5f, 2.0f, 3.0f, -4.0f);
    const Matrix original = m;
    ASSERT_TRUE(m.invert());
    for (PointF p : {PointF(0, 0), PointF(10, -3), PointF(-7.5f, 12)}) {
        expectNear(mapped(m, mapped(original, p)), p);
    }
    // The determinant is 1.5 * 2 + 0.25 * 0.5 = 3.125; translation plays no part in it.
    EXPECT_NEAR(original.determinant(), 1.5f * 2.0f - 0.25f * -0.5f, 1e-6f);
}

TEST(Matrix, InvertFailsCleanlyForSingularMatrices) {
    // The second matrix is singular because 1 * 4 - 2 * 2 = 0. The last would need a translation
    // of -1e20 * 1e20 = -1e40, beyond the float limit of about 3.4e38.
    for (const Matrix& singular :
         {Matrix(0, 0, 0, 0, 1, 2), Matrix(1, 2, 2, 4, 5, 6), Matrix(0, 0, 0, 1, 0, 0),
          // invertible, but the inverse leaves the float range
          Matrix(1e-20f, 0, 0, 1e-20f, 1e20f, 0)}) {
        Matrix m = singular;
        EXPECT_FALSE(m.invert());
        // Exact equality: a failed invert must not leave partial results behind.
        EXPECT_EQ(m, singular);
    }
}

struct RotationCase {
    std::string name;
    Matrix matrix;
    bool isRotation;
    float angle; // radians, when a rotation
};

// Starting from the identity, prepending and appending give the same result, so the default order
// of rotate does not matter.
Matrix rotated(float degrees) {
    Matrix m;
    m.rotate(degrees);
    return m;
}

TEST(Matrix, IsRotationMatrixTable) {
    constexpr float kPi = std::numbers::pi_v<float>;
    Matrix scaledRotation = rotated(30);
    // Appended, so both act after the rotation. Uniform scaling and translation leave the angle at
    // 30 degrees, which is pi / 6.
    scaledRotation.scale(2, 2, false);
    scaledRotation.translate(40, 50, false);
    // Angles lie between -pi and pi, so 270 degrees is expected as -pi / 2. Half a turn is
    // expected as +pi even with a negative zero, for which atan2(-0.0, -1) alone would give -pi.
    // The mirrors keep lengths and right angles but have determinant -1, which rules them out as
    // rotations.
    const std::vector<RotationCase> cases = {
        {"identity", Matrix(), true, 0},
        {"0 degrees", rotated(0), true, 0},
        {"90 degrees", rotated(90), true, kPi / 2},
        {"180 degrees", rotated(180), true, kPi},
        {"180 degrees exact", Matrix(-1, 0, 0, -1, 0, 0), true, kPi},
        {"180 degrees with negative zero", Matrix(-1, -0.0f, 0, -1, 0, 0), true, kPi},
        {"270 degrees", rotated(270), true, -kPi / 2},
        {"-45 degrees", rotated(-45), true, -kPi / 4},
        {"30 degrees scaled by 2, translated", scaledRotation, true, kPi / 6},
        {"translation only", Matrix(1, 0, 0, 1, 5, 6), true, 0},
        {"uniform scale", Matrix(3, 0, 0, 3, 0, 0), true, 0},
        {"shear", Matrix(1, 0, 0.5f, 1, 0, 0), false, 0},
        {"mirror x", Matrix(-1, 0, 0, 1, 0, 0), false, 0},
        {"mirror y", Matrix(1, 0, 0, -1, 0, 0), false, 0},
        {"rotation with mirror", Matrix(0, 1, 1, 0, 0, 0), false, 0},
        {"non-uniform scale", Matrix(2, 0, 0, 3, 0, 0), false, 0},
        {"negative uniform scale is 180 degrees", Matrix(-2, 0, 0, -2, 0, 0), true, kPi},
        {"zero", Matrix(0, 0, 0, 0, 0, 0), false, 0},
        {"NaN", Matrix(NAN, 0, 0, NAN, 0, 0), false, 0},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No angle in the table comes near 123, so finding it afterwards shows that the call did
        // not write to it.
        float angle = 123.0f;
        EXPECT_EQ(c.matrix.isRotationMatrix(angle), c.isRotation);
        if (c.isRotation) {
            EXPECT_NEAR(angle, c.angle, 1e-5f);
        } else {
            EXPECT_EQ(angle, 123.0f) << "angle must be left as it was";
        }
    }
}

} // namespace
