// Statuses and stored state of the gradient brushes' flat API and wrappers:
// creation refusals, preset blend validation, colours, rectangles,
// transforms, wrap modes, type and cloning.

#include "RampCheck.h"

#include <cmath>
#include <limits>
#include <vector>

namespace PlatformTests {
namespace {

using GradientApiTest = PlatformTest;

constexpr REAL kNaN = std::numeric_limits<REAL>::quiet_NaN();
constexpr REAL kInf = std::numeric_limits<REAL>::infinity();

// Owns a flat-API brush running red to blue over 100 horizontal units. The constructor uses EXPECT
// because gtest's ASSERT macros return from the function and cannot be used in a constructor.
struct LineBrush {
    GpLineGradient* brush = nullptr;
    LineBrush() {
        const PointF p1(0.0f, 0.0f), p2(100.0f, 0.0f);
        EXPECT_EQ(GdipCreateLineBrush(&p1, &p2, kRed, kBlue, WrapModeTile, &brush), Ok);
    }
    ~LineBrush() { GdipDeleteBrush(brush); }
};

// Path counterpart of LineBrush. The source path is destroyed when the constructor ends, so every
// test using this brush works after its path has gone.
struct PathBrush {
    GpPathGradient* brush = nullptr;
    PathBrush() {
        GraphicsPath ellipse;
        ellipse.AddEllipse(10.0f, 20.0f, 80.0f, 40.0f);
        EXPECT_EQ(GdipCreatePathGradientFromPath(ellipse.GetNativePath(), &brush), Ok);
    }
    ~PathBrush() { GdipDeleteBrush(brush); }
};

TEST_F(GradientApiTest, LineBrushCreationRefusals) {
    struct Case {
        const char* name;
        PointF p1, p2;
        WrapMode wrap;
        Status want;
    };
    // Equal points must report OutOfMemory, while a clamped wrap mode and non-finite coordinates
    // must report InvalidParameter.
    const Case cases[] = {
        {"valid", {0.0f, 0.0f}, {10.0f, 5.0f}, WrapModeTileFlipX, Ok},
        {"equal_points", {3.0f, 4.0f}, {3.0f, 4.0f}, WrapModeTile, OutOfMemory},
        {"clamp", {0.0f, 0.0f}, {10.0f, 0.0f}, WrapModeClamp, InvalidParameter},
        {"nan", {kNaN, 0.0f}, {10.0f, 0.0f}, WrapModeTile, InvalidParameter},
        {"infinite", {0.0f, 0.0f}, {kInf, 0.0f}, WrapModeTile, InvalidParameter},
    };
    for (const Case& k : cases) {
        GpLineGradient* brush = nullptr;
        EXPECT_EQ(GdipCreateLineBrush(&k.p1, &k.p2, kRed, kBlue, k.wrap, &brush), k.want) << k.name;
        // The output pointer must be set exactly when the call succeeds, so a refusal may not hand
        // back a half-made brush.
        EXPECT_EQ(brush != nullptr, k.want == Ok) << k.name;
        GdipDeleteBrush(brush);
    }
    const PointF p(0.0f, 0.0f);
    GpLineGradient* brush = nullptr;
    EXPECT_EQ(GdipCreateLineBrush(nullptr, &p, kRed, kBlue, WrapModeTile, &brush),
              InvalidParameter);
    // Both points are the same here, which alone would give OutOfMemory. Expecting
    // InvalidParameter pins the null output check ahead of the geometry check.
    EXPECT_EQ(GdipCreateLineBrush(&p, &p, kRed, kBlue, WrapModeTile, nullptr), InvalidParameter);
    // The integer entry point gets a vertical line, so a zero width alone must not count as equal
    // points.
    const Point i1(0, 0), i2(0, 7);
    ASSERT_EQ(GdipCreateLineBrushI(&i1, &i2, kRed, kBlue, WrapModeTile, &brush), Ok);
    GdipDeleteBrush(brush);

    // The wrapper keeps the refusal as its last status.
    LinearGradientBrush same(PointF(1.0f, 1.0f), PointF(1.0f, 1.0f), Color(kRed), Color(kBlue));
    // Reading the status also resets it, so the second read must return Ok. Swapping or merging
    // these two lines would lose that check.
    EXPECT_EQ(same.GetLastStatus(), OutOfMemory);
    EXPECT_EQ(same.GetLastStatus(), Ok);
}

TEST_F(GradientApiTest, LineWrapModeRefusesClampAndKeepsTheMode) {
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(10.0f, 0.0f), Color(kRed), Color(kBlue));
    EXPECT_EQ(brush.GetWrapMode(), WrapModeTile);
    // Moves away from the default first; otherwise a refused call that reset the mode to Tile
    // would go unnoticed below.
    ASSERT_EQ(brush.SetWrapMode(WrapModeTileFlipX), Ok);
    EXPECT_EQ(brush.SetWrapMode(WrapModeClamp), InvalidParameter);
    EXPECT_EQ(brush.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(brush.GetWrapMode(), WrapModeTileFlipX);
}

// Invalid preset lists, for both brush kinds.
struct BadBlend {
    const char* name;
    std::vector<REAL> positions;
};
// Built once on first use and shared by the line and path tests. Each list breaks one rule: at
// least two stops, first position 0, last position 1, or all positions finite.
const std::vector<BadBlend>& badBlends() {
    static const std::vector<BadBlend> blends = {
        {"single", {0.0f}},
        {"empty", {}},
        {"first_not_zero", {0.1f, 0.5f, 1.0f}},
        {"last_not_one", {0.0f, 0.5f, 0.9f}},
        {"nan_inside", {0.0f, kNaN, 1.0f}},
        {"infinite_inside", {0.0f, kInf, 1.0f}},
        {"nan_first", {kNaN, 0.5f, 1.0f}},
    };
    return blends;
}

// Runs one contract against either brush kind; set, count and get are callables already bound to a
// brush. A valid three-stop blend is stored first, and after each refusal it is read back in full.
// A failing ASSERT leaves only this helper, not the test that called it.
template <class Set, class Count, class Get>
void expectInvalidBlendsKeepThePrevious(Set set, Count count, Get get) {
    const ARGB colors[] = {kRed, kWhite, kBlue};
    const REAL positions[] = {0.0f, 0.3f, 1.0f};
    ASSERT_EQ(set(colors, positions, 3), Ok);
    // Eight entries cover the longest bad list, which has three. Black is none of the stored
    // colours, so any colour leaking from a refused call shows up.
    const std::vector<ARGB> many(8, kBlack);
    for (const BadBlend& b : badBlends()) {
        EXPECT_EQ(set(many.data(), b.positions.data(), static_cast<INT>(b.positions.size())),
                  InvalidParameter)
            << b.name;
        INT n = 0;
        ASSERT_EQ(count(&n), Ok);
        // Checked before reading back, since the buffers below hold exactly three entries.
        ASSERT_EQ(n, 3) << b.name;
        ARGB gotColors[3] = {};
        REAL gotPositions[3] = {};
        ASSERT_EQ(get(gotColors, gotPositions, 3), Ok);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gotColors[i], colors[i]) << b.name;
            // Exact comparison is intended: 0.3f must come back as the same float, not as a
            // recomputed value.
            EXPECT_EQ(gotPositions[i], positions[i]) << b.name;
        }
    }
    // The count is valid in both calls, so the missing array is the sole reason for refusal.
    EXPECT_EQ(set(nullptr, positions, 3), InvalidParameter);
    EXPECT_EQ(set(colors, nullptr, 3), InvalidParameter);
    ARGB small[2];
    REAL smallPositions[2];
    EXPECT_EQ(get(small, smallPositions, 2), InvalidParameter) << "buffer below the count";

    // Interior positions are stored clamped.
    const REAL outside[] = {0.0f, 1.7f, 1.0f};
    // A finite interior position is accepted and limited to the range, so 1.7 reads back as 1.0.
    // The infinite one in the bad lists is refused instead.
    ASSERT_EQ(set(colors, outside, 3), Ok);
    REAL stored[3] = {};
    ARGB storedColors[3] = {};
    ASSERT_EQ(get(storedColors, stored, 3), Ok);
    EXPECT_EQ(stored[1], 1.0f);
}

TEST_F(GradientApiTest, InvalidLinePresetBlendsKeepThePreviousBlend) {
    LineBrush line;
    // Starts at −1 so that the expected 0 can only have been written by the call.
    INT n = -1;
    ASSERT_EQ(GdipGetLinePresetBlendCount(line.brush, &n), Ok);
    EXPECT_EQ(n, 0) << "no preset blend yet";
    ARGB c[2];
    REAL p[2];
    // The buffers have room for two stops, yet reading must fail because no preset has been set.
    EXPECT_EQ(GdipGetLinePresetBlend(line.brush, c, p, 2), InvalidParameter);
    expectInvalidBlendsKeepThePrevious(
        [&](const ARGB* colors, const REAL* positions, INT count) {
            return GdipSetLinePresetBlend(line.brush, colors, positions, count);
        },
        [&](INT* count) { return GdipGetLinePresetBlendCount(line.brush, count); },
        [&](ARGB* colors, REAL* positions, INT count) {
            return GdipGetLinePresetBlend(line.brush, colors, positions, count);
        });
}

// Holds the path brush to the same rules as the line brush through its own set, count and get
// functions.
TEST_F(GradientApiTest, InvalidPathPresetBlendsKeepThePreviousBlend) {
    PathBrush path;
    expectInvalidBlendsKeepThePrevious(
        [&](const ARGB* colors, const REAL* positions, INT count) {
            return GdipSetPathGradientPresetBlend(path.brush, colors, positions, count);
        },
        [&](INT* count) { return GdipGetPathGradientPresetBlendCount(path.brush, count); },
        [&](ARGB* colors, REAL* positions, INT count) {
            return GdipGetPathGradientPresetBlend(path.brush, colors, positions, count);
        });
}

TEST_F(GradientApiTest, RefusedBlendStillPaintsThePreviousOne) {
    Canvas c(101, 2);
    // The base colours differ from both preset colours, so losing the preset would show as grey.
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(100.0f, 0.0f), Color(kBlack),
                              Color(kWhite));
    const Color colors[] = {Color(kRed), Color(kRed), Color(kBlue), Color(kBlue)};
    const REAL good[] = {0.0f, 0.5f, 0.5f, 1.0f};
    // Differs from the good list only in its last position, 0.99 instead of 1.
    const REAL bad[] = {0.0f, 0.5f, 0.5f, 0.99f};
    ASSERT_EQ(brush.SetInterpolationColors(colors, good, 4), Ok);
    EXPECT_EQ(brush.SetInterpolationColors(colors, bad, 4), InvalidParameter);
    EXPECT_EQ(brush.GetInterpolationColorCount(), 4);
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 2.0f);
    // The ramp is 100 units long, so column 30 sits at 0.3, inside the red pair from 0 to 0.5, and
    // column 70 at 0.7, inside the blue pair.
    EXPECT_EQ(c.at(30, 0), kRed);
    EXPECT_EQ(c.at(70, 0), kBlue);
}

TEST_F(GradientApiTest, LineColoursAndRectangle) {
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(10.0f, 0.0f), Color(kRed), Color(kBlue));
    Color colors[2];
    ASSERT_EQ(brush.GetLinearColors(colors), Ok);
    EXPECT_EQ(colors[0].GetValue(), kRed);
    EXPECT_EQ(colors[1].GetValue(), kBlue);
    const Color preset[] = {Color(kBlack), Color(kWhite)};
    const REAL positions[] = {0.0f, 1.0f};
    ASSERT_EQ(brush.SetInterpolationColors(preset, positions, 2), Ok);
    // Setting the two end colours must switch the brush back from the preset to a plain two-colour
    // ramp.
    ASSERT_EQ(brush.SetLinearColors(Color(kWhite), Color(kBlack)), Ok);
    EXPECT_EQ(brush.GetInterpolationColorCount(), 0) << "setting colours discards the preset";
    ASSERT_EQ(brush.GetLinearColors(colors), Ok);
    EXPECT_EQ(colors[0].GetValue(), kWhite);

    struct Case {
        PointF p1, p2;
        RectF want;
    };
    // The rectangle is the box around both points, whichever comes first. When one side would be
    // zero it takes the length of the other, centred on the line: a horizontal line at y = 5 and
    // 100 long gives a height of 100 from 5 − 50 = −45, and a vertical one at x = 7 and 20 long
    // starts at 7 − 10 = −3.
    const Case cases[] = {
        {{10.0f, 20.0f}, {40.0f, 60.0f}, {10.0f, 20.0f, 30.0f, 40.0f}},
        {{40.0f, 60.0f}, {10.0f, 20.0f}, {10.0f, 20.0f, 30.0f, 40.0f}},
        {{0.0f, 5.0f}, {100.0f, 5.0f}, {0.0f, -45.0f, 100.0f, 100.0f}}, // horizontal
        {{7.0f, 10.0f}, {7.0f, 30.0f}, {-3.0f, 10.0f, 20.0f, 20.0f}},   // vertical
    };
    for (const Case& k : cases) {
        LinearGradientBrush b(k.p1, k.p2, Color(kRed), Color(kBlue));
        RectF r;
        ASSERT_EQ(b.GetRectangle(&r), Ok);
        EXPECT_TRUE(r.Equals(k.want)) << r.X << "," << r.Y << " " << r.Width << "x" << r.Height
                                      << " for " << k.p1.X << "," << k.p1.Y;
    }
}

TEST_F(GradientApiTest, LineTransformCalls) {
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(10.0f, 0.0f), Color(kRed), Color(kBlue));
    Matrix m;
    REAL e[6];
    ASSERT_EQ(brush.TranslateTransform(5.0f, 0.0f), Ok);
    // Appending applies the scale after the shift, so x maps to 2(x + 5) = 2x + 10 and the stored
    // offset is 10. Prepending would leave it at 5.
    ASSERT_EQ(brush.ScaleTransform(2.0f, 3.0f, MatrixOrderAppend), Ok); // B = T·S
    ASSERT_EQ(brush.GetTransform(&m), Ok);
    m.GetElements(e);
    const REAL want[] = {2.0f, 0.0f, 0.0f, 3.0f, 10.0f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(e[i], want[i]) << i;
    }
    ASSERT_EQ(brush.ScaleTransform(1.0f, 1.0f, MatrixOrderPrepend), Ok);
    EXPECT_EQ(brush.TranslateTransform(kNaN, 0.0f), InvalidParameter);
    // The determinant is 1·4 − 2·2 = 0, so this matrix has no inverse.
    Matrix singular(1.0f, 2.0f, 2.0f, 4.0f, 0.0f, 0.0f);
    EXPECT_EQ(brush.SetTransform(&singular), InvalidParameter);
    Matrix shift(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 7.0f);
    // The y offset was 0 so far and this shift is applied last, so it appears unscaled as 7.
    ASSERT_EQ(brush.MultiplyTransform(&shift, MatrixOrderAppend), Ok);
    brush.GetTransform(&m);
    EXPECT_FLOAT_EQ(m.OffsetY(), 7.0f);
    // Adds rotation terms, so the reset has more than scale and offset to clear.
    ASSERT_EQ(brush.RotateTransform(90.0f), Ok);
    ASSERT_EQ(brush.ResetTransform(), Ok);
    brush.GetTransform(&m);
    BOOL identity = FALSE;
    GdipIsMatrixIdentity(m.GetNativeMatrix(), &identity);
    EXPECT_TRUE(identity);
}

TEST_F(GradientApiTest, SingularBrushTransformPaintsNothing) {
    Canvas c(20, 2);
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(10.0f, 0.0f), Color(kRed), Color(kBlue));
    // Scaling by zero is accepted here, whereas SetTransform refuses a singular matrix. The fill
    // must then succeed without drawing.
    ASSERT_EQ(brush.ScaleTransform(0.0f, 1.0f), Ok);
    ASSERT_EQ(c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 20.0f, 2.0f), Ok);
    // The canvas is 20 × 2, so 40 white pixels mean that none was painted.
    EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kWhite), 40);
}

TEST_F(GradientApiTest, BrushTypesAndIndependentClones) {
    LinearGradientBrush line(PointF(0.0f, 0.0f), PointF(10.0f, 0.0f), Color(kRed), Color(kBlue));
    EXPECT_EQ(line.GetType(), BrushTypeLinearGradient);
    std::unique_ptr<LinearGradientBrush> lineCopy(line.Clone());
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_EQ(lineCopy->GetType(), BrushTypeLinearGradient);
    // Changing the original after cloning must leave the copy at its own mode.
    line.SetWrapMode(WrapModeTileFlipX);
    EXPECT_EQ(lineCopy->GetWrapMode(), WrapModeTile);

    GraphicsPath ellipse;
    ellipse.AddEllipse(0.0f, 0.0f, 40.0f, 20.0f);
    PathGradientBrush path(&ellipse);
    EXPECT_EQ(path.GetType(), BrushTypePathGradient);
    std::unique_ptr<PathGradientBrush> pathCopy(path.Clone());
    ASSERT_NE(pathCopy, nullptr);
    // Moved only after the clone was taken. The copy must keep the centre of the 40 × 20 ellipse,
    // (20, 10).
    path.SetCenterPoint(PointF(5.0f, 5.0f));
    PointF centre;
    pathCopy->GetCenterPoint(&centre);
    EXPECT_NEAR(centre.X, 20.0f, 0.01f);
    EXPECT_NEAR(centre.Y, 10.0f, 0.01f);

    // Clones paint like their originals.
    Canvas a(50, 30), b(50, 30);
    // Cloned after the move, so this copy has to carry the shifted centre to paint the same
    // picture.
    std::unique_ptr<PathGradientBrush> again(path.Clone());
    a.graphics->FillRectangle(&path, 0.0f, 0.0f, 50.0f, 30.0f);
    b.graphics->FillRectangle(again.get(), 0.0f, 0.0f, 50.0f, 30.0f);
    // The second canvas supplies the wanted colour for each pixel, with zero tolerance.
    EXPECT_EQ(countMismatches(
                  a, 50, 30, [&](INT x, INT y) { return std::optional<ARGB>(b.at(x, y)); }, 0),
              0);
}

TEST_F(GradientApiTest, PathGradientCreationRefusesZeroSize) {
    struct Case {
        const char* name;
        std::vector<PointF> points;
        Status want;
    };
    // A single point, a horizontal row and a vertical pair all have no width or no height, which
    // must give OutOfMemory. The NaN list must be refused as InvalidParameter instead.
    const Case polygonCases[] = {
        {"triangle", {{0.0f, 0.0f}, {30.0f, 0.0f}, {0.0f, 60.0f}}, Ok},
        {"one_point", {{1.0f, 1.0f}}, OutOfMemory},
        {"flat", {{0.0f, 5.0f}, {10.0f, 5.0f}, {20.0f, 5.0f}}, OutOfMemory},
        {"upright", {{3.0f, 0.0f}, {3.0f, 10.0f}}, OutOfMemory},
        {"nan", {{0.0f, 0.0f}, {kNaN, 1.0f}, {1.0f, 1.0f}}, InvalidParameter},
    };
    for (const Case& k : polygonCases) {
        GpPathGradient* brush = nullptr;
        EXPECT_EQ(GdipCreatePathGradient(k.points.data(), static_cast<INT>(k.points.size()),
                                         WrapModeTileFlipY, &brush),
                  k.want)
            << k.name;
        EXPECT_EQ(brush != nullptr, k.want == Ok) << k.name;
        if (brush != nullptr) {
            // Starts at a different mode, so the expected value must come from the getter.
            WrapMode wrap = WrapModeTile;
            GdipGetPathGradientWrapMode(brush, &wrap);
            EXPECT_EQ(wrap, WrapModeTileFlipY);
            PointF centre;
            GdipGetPathGradientCenterPoint(brush, &centre);
            // The centroid is ((0 + 30 + 0) / 3, (0 + 0 + 60) / 3) = (10, 20). The middle of the
            // bounding box would be (15, 30), so the two cannot be confused.
            EXPECT_NEAR(centre.X, 10.0f, 0.01f) << "area centroid";
            EXPECT_NEAR(centre.Y, 20.0f, 0.01f);
            INT n = 0;
            GdipGetPathGradientPointCount(brush, &n);
            EXPECT_EQ(n, 3);
        }
        GdipDeleteBrush(brush);
    }

    GraphicsPath empty, line;
    line.AddLine(0.0f, 5.0f, 50.0f, 5.0f);
    // Through the wrapper, a path without points and one with a flat line must both end in the
    // same status as the polygon cases without area.
    for (const GraphicsPath* p : {&empty, &line}) {
        PathGradientBrush brush(p);
        EXPECT_EQ(brush.GetLastStatus(), OutOfMemory);
    }
    GpPathGradient* brush = nullptr;
    EXPECT_EQ(GdipCreatePathGradientFromPath(nullptr, &brush), InvalidParameter);
    EXPECT_EQ(brush, nullptr);
}

TEST_F(GradientApiTest, PathGradientStoredState) {
    GraphicsPath ellipse;
    ellipse.AddEllipse(10.0f, 20.0f, 80.0f, 40.0f);
    PathGradientBrush brush(&ellipse);
    // Path gradients start clamped, a mode that line gradients refuse.
    EXPECT_EQ(brush.GetWrapMode(), WrapModeClamp);
    RectF r;
    ASSERT_EQ(brush.GetRectangle(&r), Ok);
    EXPECT_TRUE(r.Equals(RectF(10.0f, 20.0f, 80.0f, 40.0f)));
    PointF centre;
    brush.GetCenterPoint(&centre);
    // The ellipse starts at (10, 20) and measures 80 × 40, so its middle is (10 + 40, 20 + 20).
    EXPECT_NEAR(centre.X, 50.0f, 0.01f);
    EXPECT_NEAR(centre.Y, 40.0f, 0.01f);
    EXPECT_EQ(brush.SetCenterPoint(PointF(kInf, 0.0f)), InvalidParameter);
    ASSERT_EQ(brush.SetCenterPoint(PointF(-200.0f, 3.0f)), Ok) << "anywhere, even outside";
    EXPECT_EQ(brush.SetWrapMode(WrapModeTile), Ok);
    EXPECT_EQ(brush.GetWrapMode(), WrapModeTile);

    Color center;
    ASSERT_EQ(brush.SetCenterColor(Color(kRed)), Ok);
    brush.GetCenterColor(&center);
    EXPECT_EQ(center.GetValue(), kRed);

    const INT points = brush.GetPointCount();
    // An ellipse is four Bézier curves: one start point plus three points per curve, 1 + 4 · 3 =
    // 13.
    EXPECT_EQ(points, 13);
    std::vector<Color> many(static_cast<size_t>(points) + 1, Color(kBlue));
    // One colour more than the path has points, 14 against 13, must be refused.
    INT count = points + 1;
    EXPECT_EQ(brush.SetSurroundColors(many.data(), &count), InvalidParameter);
    // Fewer colours than points are allowed. The count is passed by pointer, so it is set again
    // before the next call.
    count = 2;
    many[1] = Color(kBlack);
    ASSERT_EQ(brush.SetSurroundColors(many.data(), &count), Ok);
    EXPECT_EQ(brush.GetSurroundColorCount(), 2);
    Color got[2];
    // The count passed in states the buffer's capacity, and room for one cannot hold the two
    // stored colours.
    INT small = 1;
    EXPECT_EQ(brush.GetSurroundColors(got, &small), InvalidParameter);
    INT room = 2;
    ASSERT_EQ(brush.GetSurroundColors(got, &room), Ok);
    // After a successful read the same variable must hold the number of colours stored.
    EXPECT_EQ(room, 2);
    EXPECT_EQ(got[1].GetValue(), kBlack);
}

TEST_F(GradientApiTest, NullBrushesAreRefused) {
    ARGB argb[2];
    REAL positions[2] = {0.0f, 1.0f};
    INT n = 1;
    PointF point;
    RectF rect;
    WrapMode wrap;
    Matrix m;
    // The calls run in order while the array is being filled, and the results are checked
    // afterwards. The other pointers are non-null, so the brush is the only missing one. A failure
    // prints the zero-based position in this list.
    const Status statuses[] = {
        GdipSetLineColors(nullptr, 0, 0),
        GdipGetLineColors(nullptr, argb),
        GdipGetLineRect(nullptr, &rect),
        GdipSetLinePresetBlend(nullptr, argb, positions, 2),
        GdipGetLinePresetBlendCount(nullptr, &n),
        GdipSetLineWrapMode(nullptr, WrapModeTile),
        GdipGetLineWrapMode(nullptr, &wrap),
        GdipGetLineTransform(nullptr, m.GetNativeMatrix()),
        GdipTranslateLineTransform(nullptr, 1.0f, 1.0f, MatrixOrderAppend),
        GdipScaleLineTransform(nullptr, 1.0f, 1.0f, MatrixOrderAppend),
        GdipResetLineTransform(nullptr),
        GdipSetPathGradientCenterPoint(nullptr, &point),
        GdipGetPathGradientCenterPoint(nullptr, &point),
        GdipSetPathGradientPresetBlend(nullptr, argb, positions, 2),
        GdipGetPathGradientPresetBlendCount(nullptr, &n),
        GdipSetPathGradientCenterColor(nullptr, 0),
        GdipSetPathGradientSurroundColorsWithCount(nullptr, argb, &n),
        GdipGetPathGradientWrapMode(nullptr, &wrap),
        GdipGetPathGradientRect(nullptr, &rect),
    };
    for (size_t i = 0; i < std::size(statuses); ++i) {
        EXPECT_EQ(statuses[i], InvalidParameter) << "call " << i;
    }
    // Now the reverse: real brushes with a null second argument, covering output pointers and the
    // centre point passed in.
    LineBrush line;
    PathBrush path;
    EXPECT_EQ(GdipGetLineColors(line.brush, nullptr), InvalidParameter);
    EXPECT_EQ(GdipGetLineRect(line.brush, nullptr), InvalidParameter);
    EXPECT_EQ(GdipGetPathGradientCenterPoint(path.brush, nullptr), InvalidParameter);
    EXPECT_EQ(GdipSetPathGradientCenterPoint(path.brush, nullptr), InvalidParameter);
    EXPECT_EQ(GdipGetPathGradientWrapMode(path.brush, nullptr), InvalidParameter);
}

} // namespace
} // namespace PlatformTests
