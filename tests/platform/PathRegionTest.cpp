// Path building and regions evaluated at points.

#include "PlatformTestSupport.h"

#include <vector>

namespace PlatformTests {
namespace {

using PathRegionTest = PlatformTest;

// An empty path returns an empty vector without calling GetPathTypes, because data() of an empty
// vector may be null.
std::vector<BYTE> typesOf(const GraphicsPath& p) {
    std::vector<BYTE> t(static_cast<size_t>(p.GetPointCount()));
    if (!t.empty()) {
        p.GetPathTypes(t.data(), static_cast<INT>(t.size()));
    }
    return t;
}

TEST_F(PathRegionTest, FiguresJoinAndSplitAsGdiplusBuildsThem) {
    GraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.AddLine(10, 0, 10, 10);  // continues: no duplicate point
    p.AddLine(20, 20, 30, 20); // joins with a straight segment to (20, 20)
    // Two points from the first line, one from the second, whose start repeats the current end,
    // and two from the third, whose start lies elsewhere: 2 + 1 + 2 = 5.
    EXPECT_EQ(p.GetPointCount(), 5);
    // Without this the next line would join the open figure and its first point would have type 1
    // instead of 0.
    p.StartFigure();
    p.AddLine(0, 50, 5, 50);
    // The curve begins at the current end (5, 50), so it adds just its two controls and its end,
    // three points of type 3.
    p.AddBezier(5, 50, 6, 51, 7, 52, 8, 50);
    p.CloseFigure();
    p.AddEllipse(0, 0, 10, 10);
    // Three figures of 5, 5 and 13 points. The first stays open, the second carries the close flag
    // 0x80 on its last point, and the ellipse is a start point plus four curves of three points,
    // closed as well.
    const std::vector<BYTE> want = {0, 1, 1, 1, 1, 0, 1, 3, 3, 3 | 0x80, 0,       3,
                                    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,        3 | 0x80};
    EXPECT_EQ(typesOf(p), want);
    EXPECT_EQ(p.GetFillMode(), FillModeAlternate);
    p.SetFillMode(FillModeWinding);
    EXPECT_EQ(p.GetFillMode(), FillModeWinding);
}

TEST_F(PathRegionTest, BoundsFollowCurvesAndMatrices) {
    GraphicsPath ellipse;
    ellipse.AddEllipse(10, 20, 30, 40);
    RectF b;
    ASSERT_EQ(ellipse.GetBounds(&b), Ok);
    EXPECT_NEAR(b.X, 10.0f, 1e-4f);
    EXPECT_NEAR(b.Y, 20.0f, 1e-4f);
    EXPECT_NEAR(b.Width, 30.0f, 1e-4f);
    EXPECT_NEAR(b.Height, 40.0f, 1e-4f);

    GraphicsPath bump;
    // With t as the curve parameter, y = 120 t (1 - t), which is 30 at t = 0.5. Bounds taken from
    // the control points would give 40.
    bump.AddBezier(0, 0, 0, 40, 10, 40, 10, 0); // peak at y = 30, controls at 40
    bump.GetBounds(&b);
    EXPECT_NEAR(b.Height, 30.0f, 1e-3f);
    // Maps x to 2x + 1 and y to 2y, so the 10 by 30 bounds become 20 by 60 with the left edge at
    // 1.
    Matrix twice(2, 0, 0, 2, 1, 0);
    bump.GetBounds(&b, &twice);
    EXPECT_NEAR(b.X, 1.0f, 1e-4f);
    EXPECT_NEAR(b.Width, 20.0f, 1e-3f);
    EXPECT_NEAR(b.Height, 60.0f, 1e-3f);

    GraphicsPath empty;
    // b still holds the bounds of the scaled curve, so the check also shows that an empty path
    // overwrites it with zeros.
    empty.GetBounds(&b);
    EXPECT_TRUE(b.Equals(RectF()));
}

// Region A = rect (0,0,20,10), B = rect (10,0,20,10); probe points in A only,
// both, B only, neither.
TEST_F(PathRegionTest, CombineModesTable) {
    // kind picks the form in which B is passed: 0 as a rectangle, 1 as a path, 2 as a region. The
    // results must not differ.
    for (int kind = 0; kind < 3; ++kind) {
        for (const CombineModeCover& k : kCombineModeCovers) {
            // Built anew for each case, since combining changes the region in place.
            Region r(RectF(0, 0, 20, 10));
            GraphicsPath bPath;
            bPath.AddRectangle(RectF(10, 0, 20, 10));
            Region bRegion(&bPath);
            const RectF bRect(10, 0, 20, 10);
            Status s = Ok;
            switch (k.mode) {
            case CombineModeIntersect:
                s = kind == 0   ? r.Intersect(bRect)
                    : kind == 1 ? r.Intersect(&bPath)
                                : r.Intersect(&bRegion);
                break;
            case CombineModeUnion:
                s = kind == 0 ? r.Union(bRect) : kind == 1 ? r.Union(&bPath) : r.Union(&bRegion);
                break;
            case CombineModeXor:
                s = kind == 0 ? r.Xor(bRect) : kind == 1 ? r.Xor(&bPath) : r.Xor(&bRegion);
                break;
            case CombineModeExclude:
                s = kind == 0   ? r.Exclude(bRect)
                    : kind == 1 ? r.Exclude(&bPath)
                                : r.Exclude(&bRegion);
                break;
            case CombineModeComplement:
                s = kind == 0   ? r.Complement(bRect)
                    : kind == 1 ? r.Complement(&bPath)
                                : r.Complement(&bRegion);
                break;
            case CombineModeReplace:
                // Replace goes through the flat call with the rectangle, whatever kind is.
                s = GdipCombineRegionRect(r.GetNativeRegion(), &bRect, CombineModeReplace);
                break;
            }
            ASSERT_EQ(s, Ok);
            // A spans x 0 to 20 and B x 10 to 30, so x = 5, 15, 25 and 35 fall in the four areas
            // in table order.
            EXPECT_EQ(r.IsVisible(5, 5) != FALSE, k.aOnly) << k.mode << " kind " << kind;
            EXPECT_EQ(r.IsVisible(15, 5) != FALSE, k.both) << k.mode << " kind " << kind;
            EXPECT_EQ(r.IsVisible(25, 5) != FALSE, k.bOnly) << k.mode << " kind " << kind;
            EXPECT_EQ(r.IsVisible(35, 5) != FALSE, k.neither) << k.mode << " kind " << kind;
        }
    }
}

TEST_F(PathRegionTest, InfiniteEmptyAndFillModeOfPathRegions) {
    Region r;
    EXPECT_TRUE(r.IsVisible(1e6f, -1e6f));
    r.MakeEmpty();
    EXPECT_FALSE(r.IsVisible(0, 0));
    r.MakeInfinite();
    EXPECT_TRUE(r.IsVisible(0, 0));

    for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
        GraphicsPath nested(mode);
        nested.AddRectangle(RectF(0, 0, 30, 30));
        nested.AddRectangle(RectF(10, 10, 10, 10));
        Region region(&nested);
        EXPECT_TRUE(region.IsVisible(5, 5));
        // Both rectangles run in the same direction, so (15, 15) has winding number 2: inside for
        // winding, but a hole for alternate, where an even count is outside.
        EXPECT_EQ(region.IsVisible(15, 15) != FALSE, mode == FillModeWinding) << mode;
        std::unique_ptr<Region> clone(region.Clone());
        EXPECT_EQ(clone->IsVisible(15, 15), region.IsVisible(15, 15));
    }
}

} // namespace
} // namespace PlatformTests
