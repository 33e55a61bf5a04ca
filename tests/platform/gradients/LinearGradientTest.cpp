// Linear gradient brushes as painted: band geometry, wrap modes, blends, the
// brush transform and alpha in the stop colours.

#include "RampCheck.h"

#include <vector>

namespace PlatformTests {
namespace {

using LinearGradientTest = PlatformTest;

constexpr ARGB kBlackGrey = 0xFF000000;
constexpr ARGB kWhiteGrey = 0xFFFFFFFF;

// Fraction of the way along start→end of the point p's projection.
double rampParameter(PointF start, PointF end, double px, double py) {
    const double sx = start.X, sy = start.Y;
    const double dx = static_cast<double>(end.X) - sx, dy = static_cast<double>(end.Y) - sy;
    return ((px - sx) * dx + (py - sy) * dy) / (dx * dx + dy * dy);
}

// Tile's sawtooth or TileFlipX's triangle wave of an unwrapped parameter u.
double wrapped(double u, bool mirrored) {
    const double k = std::floor(u);
    const double f = u - k;
    const bool odd = static_cast<long long>(k) % 2 != 0;
    return mirrored && odd ? 1.0 - f : f;
}

// True when u lies within eps of a wrap point, where a pixel may take either side.
bool nearSeam(double u, double eps) {
    const double f = u - std::floor(u);
    return f < eps || f > 1.0 - eps;
}

TEST_F(LinearGradientTest, BandsArePerpendicularToTheVectorAndFollowThePixelCentres) {
    // Black at start, white at end, Tile: every pixel shows 255·frac(t), t
    // the projection of its centre onto the vector (integers, or integers + ½
    // with PixelOffsetModeHalf).
    struct Case {
        const char* name;
        PointF start, end;
        PixelOffsetMode offsetMode;
        double centre;
    };
    const Case cases[] = {
        {"horizontal", {0.0f, 0.0f}, {100.0f, 0.0f}, PixelOffsetModeNone, 0.0},
        {"horizontal_half", {0.0f, 0.0f}, {100.0f, 0.0f}, PixelOffsetModeHalf, 0.5},
        {"vertical_up", {0.0f, 60.0f}, {0.0f, 10.0f}, PixelOffsetModeNone, 0.0},
        {"diagonal", {10.0f, 10.0f}, {50.0f, 40.0f}, PixelOffsetModeNone, 0.0},
        {"steep_back", {90.0f, 5.0f}, {70.0f, 55.0f}, PixelOffsetModeDefault, 0.0},
    };
    constexpr INT kW = 101, kH = 61;
    for (const Case& k : cases) {
        Canvas c(kW, kH);
        c.graphics->SetPixelOffsetMode(k.offsetMode);
        LinearGradientBrush brush(k.start, k.end, Color(kBlackGrey), Color(kWhiteGrey));
        ASSERT_EQ(brush.GetLastStatus(), Ok) << k.name;
        ASSERT_EQ(c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 61.0f), Ok);
        writePng(c.bitmap->GetNativeBitmap(), std::string("linear_bands_") + k.name);
        const int wrong = countMismatches(
            c, kW, kH,
            [&](INT x, INT y) -> std::optional<ARGB> {
                const double u = rampParameter(k.start, k.end, x + k.centre, y + k.centre);
                if (nearSeam(u, 0.02)) {
                    return std::nullopt;
                }
                return greyAt(wrapped(u, false));
            },
            2);
        EXPECT_EQ(wrong, 0) << k.name;
    }
}

TEST_F(LinearGradientTest, HorizontalRampValuesAtKnownColumns) {
    Canvas c(101, 3);
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(100.0f, 0.0f), Color(kRed), Color(kBlue));
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 3.0f);
    EXPECT_EQ(c.at(0, 1), kRed);
    EXPECT_NEAR(redOf(c.at(50, 1)), 128, 2);
    EXPECT_NEAR(blueOf(c.at(50, 1)), 128, 2);
    EXPECT_NEAR(redOf(c.at(25, 1)), 191, 2);
    EXPECT_NEAR(blueOf(c.at(99, 1)), 252, 2);
    EXPECT_EQ(c.at(100, 1), kRed) << "Tile starts over at the end point";
}

TEST_F(LinearGradientTest, EqualColourAlongThePerpendicularOfADiagonal) {
    Canvas c(80, 80);
    // Vector (40, 30): the perpendicular through its midpoint (30, 25) runs
    // along (−3, 4).
    LinearGradientBrush brush(PointF(10.0f, 10.0f), PointF(50.0f, 40.0f), Color(kRed),
                              Color(kBlue));
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 80.0f, 80.0f);
    const ARGB mid = c.at(30, 25);
    EXPECT_NEAR(redOf(mid), 128, 2);
    for (INT k = -5; k <= 5; ++k) {
        EXPECT_LE(channelDistance(c.at(30 - 3 * k, 25 + 4 * k), mid), 1) << k;
    }
    EXPECT_EQ(c.at(10, 10), kRed);
}

TEST_F(LinearGradientTest, TileRepeatsAndTileFlipXMirrors) {
    // Ramp over [10, 30]; TileFlipY paints like Tile and TileFlipXY like
    // TileFlipX (the ramp does not vary across its line).
    struct Case {
        WrapMode wrap;
        bool mirrored;
    };
    const Case cases[] = {{WrapModeTile, false},
                          {WrapModeTileFlipX, true},
                          {WrapModeTileFlipY, false},
                          {WrapModeTileFlipXY, true}};
    const INT columns[] = {5, 15, 35, 45, 55, 75};
    for (const Case& k : cases) {
        Canvas c(80, 8);
        LinearGradientBrush brush(PointF(10.0f, 0.0f), PointF(30.0f, 0.0f), Color(kBlackGrey),
                                  Color(kWhiteGrey));
        ASSERT_EQ(brush.SetWrapMode(k.wrap), Ok);
        EXPECT_EQ(brush.GetWrapMode(), k.wrap);
        c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 80.0f, 8.0f);
        writePng(c.bitmap->GetNativeBitmap(), "linear_wrap_" + std::to_string(k.wrap));
        for (const INT x : columns) {
            const double u = (x - 10.0) / 20.0;
            EXPECT_LE(channelDistance(c.at(x, 0), greyAt(wrapped(u, k.mirrored))), 2)
                << "wrap " << k.wrap << " x " << x;
        }
        // Mirroring is symmetric about the end point, tiling is periodic.
        const int atEndPlus5 = redOf(c.at(35, 0)), atEndMinus5 = redOf(c.at(25, 0));
        if (k.mirrored) {
            EXPECT_NEAR(atEndPlus5, atEndMinus5, 1);
        } else {
            EXPECT_NEAR(atEndPlus5, redOf(c.at(15, 0)), 1);
        }
    }
}

TEST_F(LinearGradientTest, PresetBlendStopsHardStepsAndOddLists) {
    struct Probe {
        INT x;
        ARGB want;
        int tolerance;
    };
    struct Case {
        const char* name;
        std::vector<ARGB> colors;
        std::vector<REAL> positions;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"three_stops",
         {kBlackGrey, kWhiteGrey, kBlackGrey},
         {0.0f, 0.25f, 1.0f},
         {{0, kBlackGrey, 0},
          {25, kWhiteGrey, 1},
          {12, greyAt(12.0 / 25.0), 2},
          {62, greyAt(1.0 - (0.62 - 0.25) / 0.75), 2}}},
        {"hard_step",
         {kRed, kRed, kBlue, kBlue},
         {0.0f, 0.5f, 0.5f, 1.0f},
         {{10, kRed, 0}, {49, kRed, 0}, {51, kBlue, 0}, {90, kBlue, 0}}},
        // Not monotonic: t in [0, 0.8] from the first pair, beyond from the
        // third ([0.2, 1], red to blue, evaluated at t).
        {"first_pair_wins",
         {kBlackGrey, kWhiteGrey, kRed, kBlue},
         {0.0f, 0.8f, 0.2f, 1.0f},
         {{50, greyAt(0.5 / 0.8), 2}, {79, greyAt(0.79 / 0.8), 2}, {90, 0xFF2000DF, 2}}},
        // Interior positions outside [0, 1] are clamped: the ramp reaches
        // white at the end and the third colour never shows.
        {"clamped", {kBlackGrey, kWhiteGrey, kRed}, {0.0f, 1.5f, 1.0f}, {{50, greyAt(0.5), 2}}},
    };
    for (const Case& k : cases) {
        Canvas c(101, 2);
        LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(100.0f, 0.0f), Color(kWhite),
                                  Color(kWhite));
        std::vector<Color> colors(k.colors.begin(), k.colors.end());
        ASSERT_EQ(brush.SetInterpolationColors(colors.data(), k.positions.data(),
                                               static_cast<INT>(colors.size())),
                  Ok)
            << k.name;
        c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 2.0f);
        writePng(c.bitmap->GetNativeBitmap(), std::string("linear_preset_") + k.name);
        for (const Probe& p : k.probes) {
            EXPECT_LE(channelDistance(c.at(p.x, 0), p.want), p.tolerance)
                << k.name << " x " << p.x << std::hex << " got " << c.at(p.x, 0);
        }
    }
}

TEST_F(LinearGradientTest, BrushTransformOrder) {
    // Ramp over brush x in [0, 20], transformed by translate(−10), scale(2, 1)
    // and translate(+10). Appended, that scales about x = 10 (brush x ↦
    // 2x − 10, ramp over world [−10, 30]); prepended, the calls compose the
    // other way round (brush x ↦ 2x + 10, ramp over world [10, 50]).
    struct Case {
        MatrixOrder order;
        double rampStart, rampEnd;
    };
    for (const Case& k :
         {Case{MatrixOrderAppend, -10.0, 30.0}, Case{MatrixOrderPrepend, 10.0, 50.0}}) {
        Canvas c(60, 2);
        LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(20.0f, 0.0f), Color(kBlackGrey),
                                  Color(kWhiteGrey));
        ASSERT_EQ(brush.TranslateTransform(-10.0f, 0.0f, k.order), Ok);
        ASSERT_EQ(brush.ScaleTransform(2.0f, 1.0f, k.order), Ok);
        ASSERT_EQ(brush.TranslateTransform(10.0f, 0.0f, k.order), Ok);
        c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 60.0f, 2.0f);
        for (const INT x : {0, 5, 10, 15, 20, 25, 35, 45}) {
            const double u = (x - k.rampStart) / (k.rampEnd - k.rampStart);
            if (nearSeam(u, 0.02)) {
                continue;
            }
            EXPECT_LE(channelDistance(c.at(x, 0), greyAt(wrapped(u, false))), 2)
                << "order " << k.order << " x " << x;
        }
    }
}

TEST_F(LinearGradientTest, ScaledSquareVectorLandsOnTheBoxDiagonal) {
    // A 45° ramp over (0, 0)–(200, 200) squeezed by (1, 0.5) about the
    // origin: the bands run parallel to (0, 100)–(200, 0), whose points all
    // take the mid colour.
    Canvas c(201, 101);
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(200.0f, 200.0f), Color(kRed),
                              Color(kBlue));
    brush.TranslateTransform(0.0f, 0.0f, MatrixOrderAppend);
    brush.ScaleTransform(1.0f, 0.5f, MatrixOrderAppend);
    brush.TranslateTransform(0.0f, 0.0f, MatrixOrderAppend);
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 201.0f, 101.0f);
    writePng(c.bitmap->GetNativeBitmap(), "linear_box_diagonal");
    const ARGB mid = c.at(100, 50);
    EXPECT_NEAR(redOf(mid), 128, 2);
    for (const INT x : {0, 40, 160, 200}) {
        EXPECT_LE(channelDistance(c.at(x, 100 - x / 2), mid), 2) << x;
    }
    EXPECT_EQ(c.at(0, 0), kRed);
}

TEST_F(LinearGradientTest, FollowsTheWorldTransform) {
    Canvas c(120, 2);
    c.graphics->TranslateTransform(10.0f, 0.0f);
    c.graphics->ScaleTransform(2.0f, 1.0f); // world x ↦ 2x + 10
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(50.0f, 0.0f), Color(kBlackGrey),
                              Color(kWhiteGrey));
    c.graphics->FillRectangle(&brush, -5.0f, 0.0f, 60.0f, 2.0f);
    EXPECT_EQ(c.at(10, 0), kBlackGrey);
    EXPECT_LE(channelDistance(c.at(60, 0), greyAt(0.5)), 2);
    EXPECT_LE(channelDistance(c.at(85, 0), greyAt(0.75)), 2);
}

TEST_F(LinearGradientTest, RepeatsStayInPhaseAcrossAPageAtLargeWorldScales) {
    // A 30-pixel ramp tiled over a 2550-pixel row, with world units of one
    // pixel, one point at 300 dpi and one inch at 300 dpi: every repetition
    // starts where it should, not drifted by the precision of the transform.
    constexpr INT kW = 2550;
    for (const REAL scale : {1.0f, 300.0f / 72.0f, 300.0f}) {
        for (const WrapMode wrap : {WrapModeTile, WrapModeTileFlipX}) {
            Canvas c(kW, 1);
            c.graphics->ScaleTransform(scale, scale);
            LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(30.0f / scale, 0.0f),
                                      Color(kBlackGrey), Color(kWhiteGrey));
            brush.SetWrapMode(wrap);
            c.graphics->FillRectangle(&brush, 0.0f, 0.0f, kW / scale, 1.0f / scale);
            const int wrong = countMismatches(
                c, kW, 1,
                [&](INT x, INT) -> std::optional<ARGB> {
                    const double u = x / 30.0;
                    if (nearSeam(u, 0.02)) {
                        return std::nullopt;
                    }
                    return greyAt(wrapped(u, wrap == WrapModeTileFlipX));
                },
                2);
            EXPECT_EQ(wrong, 0) << "scale " << scale << " wrap " << wrap;
        }
    }
}

TEST_F(LinearGradientTest, StopAlphaIsInterpolatedStraight) {
    // Transparent red to opaque blue on a transparent canvas: the middle is
    // half-transparent purple (straight interpolation), not the half-opaque
    // blue that interpolating premultiplied colours would give.
    Canvas c(101, 2);
    c.graphics->Clear(Color(0x00000000));
    LinearGradientBrush brush(PointF(0.0f, 0.0f), PointF(100.0f, 0.0f), Color(0x00FF0000),
                              Color(0xFF0000FF));
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 2.0f);
    for (const INT x : {20, 50, 80}) {
        const ARGB got = c.at(x, 0);
        const double t = x / 100.0;
        EXPECT_NEAR(alphaOf(got), 255.0 * t, 2) << x;
        EXPECT_NEAR(redOf(got), 255.0 * (1.0 - t), 3) << x;
        EXPECT_NEAR(blueOf(got), 255.0 * t, 3) << x;
        EXPECT_EQ(greenOf(got), 0) << x;
    }
    // Over white, a half-transparent stop shows as a tint.
    Canvas w(101, 2);
    LinearGradientBrush tint(PointF(0.0f, 0.0f), PointF(100.0f, 0.0f), Color(0x80FF0000),
                             Color(0x80FF0000));
    w.graphics->FillRectangle(&tint, 0.0f, 0.0f, 101.0f, 2.0f);
    EXPECT_LE(channelDistance(w.at(40, 0), 0xFFFF7F7F), 1);
}

} // namespace
} // namespace PlatformTests
