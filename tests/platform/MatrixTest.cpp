// Matrices in the row-vector convention.

#include "PlatformTestSupport.h"

#include <limits>

namespace PlatformTests {
namespace {

using MatrixTest = PlatformTest;

// Takes the point by value because TransformPoints writes its result in place; the caller's point
// stays as it was.
PointF mapped(const Matrix& m, PointF p) {
    m.TransformPoints(&p);
    return p;
}

TEST_F(MatrixTest, ElementsMapRowVectors) {
    // Six different values, so that any two swapped elements would show. In the row-vector
    // convention x' = x * m11 + y * m21 + dx, which is why 100 is multiplied by 3 below and not by
    // 2.
    Matrix m(1, 2, 3, 4, 5, 6);
    REAL e[6];
    ASSERT_EQ(m.GetElements(e), Ok);
    const REAL want[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(e[i], want[i]);
    }
    const PointF p = mapped(m, PointF(10, 100)); // (10 + 300 + 5, 20 + 400 + 6)
    EXPECT_FLOAT_EQ(p.X, 315.0f);
    EXPECT_FLOAT_EQ(p.Y, 426.0f);
}

TEST_F(MatrixTest, OrdersTable) {
    struct Case {
        const char* name;
        MatrixOrder order;
        PointF want; // image of (1, 1) after translate(10, 0) then the operation
    };
    // Start: M = translate(10, 0). Prepend scale(2, 3): scale first → (12, 3).
    // Append scale(2, 3): translate first → (22, 3).
    for (const Case& k : {Case{"prepend", MatrixOrderPrepend, PointF(12, 3)},
                          Case{"append", MatrixOrderAppend, PointF(22, 3)}}) {
        Matrix m;
        m.Translate(10, 0);
        m.Scale(2, 3, k.order);
        PointF p = mapped(m, PointF(1, 1));
        EXPECT_FLOAT_EQ(p.X, k.want.X) << k.name;
        EXPECT_FLOAT_EQ(p.Y, k.want.Y) << k.name;

        Matrix t;
        t.Translate(10, 0);
        Matrix s(2, 0, 0, 3, 0, 0);
        // The same scale given as a matrix must agree with Scale for the same order: prepend forms
        // s * t, append t * s.
        t.Multiply(&s, k.order);
        p = mapped(t, PointF(1, 1));
        EXPECT_FLOAT_EQ(p.X, k.want.X) << k.name << " via Multiply";
        EXPECT_FLOAT_EQ(p.Y, k.want.Y) << k.name << " via Multiply";
    }
    Matrix r;
    r.Translate(5, 0);
    r.Rotate(90, MatrixOrderAppend); // (1,0) → (6,0) → rotated to (0,6)
    const PointF p = mapped(r, PointF(1, 0));
    // Compared with a tolerance since the cosine of 90 degrees does not come out as exactly zero
    // in floating point.
    EXPECT_NEAR(p.X, 0.0f, 1e-5f);
    EXPECT_NEAR(p.Y, 6.0f, 1e-5f);
}

TEST_F(MatrixTest, InvertIdentityAndSingular) {
    Matrix m(2, 1, 1, 1, 3, -4);
    ASSERT_EQ(m.Invert(), Ok);
    // The argument is the image of (5, 7) worked out by hand, (20, 8), so the inverse must lead
    // back to (5, 7). The determinant is 2 * 1 - 1 * 1 = 1.
    const PointF back = mapped(m, PointF(2 * 5 + 1 * 7 + 3, 1 * 5 + 1 * 7 - 4));
    EXPECT_NEAR(back.X, 5.0f, 1e-4f);
    EXPECT_NEAR(back.Y, 7.0f, 1e-4f);
    EXPECT_FALSE(m.IsIdentity());
    EXPECT_TRUE(Matrix().IsIdentity());

    // The second row is twice the first, so the determinant 1 * 4 - 2 * 2 is zero.
    Matrix singular(1, 2, 2, 4, 1, 1);
    EXPECT_FALSE(singular.IsInvertible());
    EXPECT_EQ(singular.Invert(), InvalidParameter);
    REAL e[6];
    singular.GetElements(e);
    EXPECT_EQ(e[0], 1.0f) << "unchanged";
    EXPECT_EQ(e[4], 1.0f);
}

TEST_F(MatrixTest, BadArguments) {
    GpMatrix* m = nullptr;
    ASSERT_EQ(GdipCreateMatrix(&m), Ok);
    PointF p;
    EXPECT_EQ(GdipTransformMatrixPoints(m, &p, 0), InvalidParameter);
    // MatrixOrder has only the values 0 and 1, so no out-of-range order can be
    // passed without undefined behaviour; combine modes have room for one.
    GpRegion* region = nullptr;
    ASSERT_EQ(GdipCreateRegion(&region), Ok);
    // The largest combine mode is 5, which takes three bits, so the enum can hold 6 without
    // undefined behaviour.
    volatile int bogusMode = 6;
    const RectF r(0, 0, 1, 1);
    EXPECT_EQ(GdipCombineRegionRect(region, &r, static_cast<CombineMode>(bogusMode)),
              InvalidParameter);
    GdipDeleteRegion(region);
    // Passes the live handle as the output: the failed call must leave m alone, as the lines below
    // still query and delete it.
    EXPECT_EQ(GdipCreateMatrix2(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0, &m),
              InvalidParameter);
    // Starts as FALSE so that TRUE can only come from the call.
    BOOL identity = FALSE;
    EXPECT_EQ(GdipIsMatrixIdentity(m, &identity), Ok);
    EXPECT_TRUE(identity);
    GdipDeleteMatrix(m);
}

} // namespace
} // namespace PlatformTests
