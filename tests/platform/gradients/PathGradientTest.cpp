// Path gradient brushes as painted: the ray rule t = 1 − r/R from the centre
// point to an elliptical boundary, preset positions counted from the
// boundary, nothing outside the boundary, the edge quality of the fill.

#include "RampCheck.h"

#include <vector>

namespace PlatformTests {
namespace {

using PathGradientTest = PlatformTest;

struct Ellipse {
    double x, y, w, h; // bounding box
};

// Ray geometry from centre c through p against the ellipse: the factor sB
// with c + sB·(p − c) on the boundary (p itself is at factor 1).
double boundaryFactor(const Ellipse& e, double cx, double cy, double px, double py) {
    const double a = e.w / 2.0, b = e.h / 2.0;
    const double ux = (cx - (e.x + a)) / a, uy = (cy - (e.y + b)) / b;
    const double vx = (px - cx) / a, vy = (py - cy) / b;
    const double vv = vx * vx + vy * vy, uv = ux * vx + uy * vy, uu = ux * ux + uy * uy;
    return (-uv + std::sqrt(uv * uv - vv * (uu - 1.0))) / vv;
}

// Expected colour of a black-centre, white-boundary brush at world point p:
// grey 255·(1 − t) inside, nothing (white canvas) outside, no claim within
// margin (world units) of the boundary along the ray.
std::optional<ARGB> expectedGrey(const Ellipse& e, PointF centre, double px, double py,
                                 double margin) {
    const double cx = centre.X, cy = centre.Y;
    const double r = std::hypot(px - cx, py - cy);
    if (r < 1e-9) {
        return kBlack;
    }
    const double sB = boundaryFactor(e, cx, cy, px, py);
    const double alongRay = (sB - 1.0) * r; // > 0 inside
    if (std::fabs(alongRay) < margin) {
        return std::nullopt;
    }
    if (alongRay < 0.0) {
        return kWhite;
    }
    const double t = 1.0 - 1.0 / sB;
    return greyAt(1.0 - t);
}

std::unique_ptr<GraphicsPath> ellipsePath(const Ellipse& e) {
    auto path = std::make_unique<GraphicsPath>();
    path->AddEllipse(static_cast<REAL>(e.x), static_cast<REAL>(e.y), static_cast<REAL>(e.w),
                     static_cast<REAL>(e.h));
    return path;
}

void blackCentreWhiteBoundary(PathGradientBrush& brush) {
    Color white(kWhite);
    INT one = 1;
    ASSERT_EQ(brush.SetSurroundColors(&white, &one), Ok);
    ASSERT_EQ(brush.SetCenterColor(Color(kBlack)), Ok);
}

TEST_F(PathGradientTest, ColourFollowsTheRayFromTheCentreToTheBoundary) {
    struct Case {
        const char* name;
        Ellipse ellipse;
        std::optional<PointF> centre; // default: the ellipse's centre (its centroid)
        SmoothingMode smoothing;
        REAL worldScaleX, worldScaleY;
    };
    const Case cases[] = {
        {"centred_circle", {0, 0, 100, 100}, std::nullopt, SmoothingModeNone, 1.0f, 1.0f},
        {"off_centre", {10, 10, 180, 100}, PointF(60.0f, 40.0f), SmoothingModeNone, 1.0f, 1.0f},
        {"centre_near_edge",
         {10, 10, 180, 100},
         PointF(180.0f, 60.0f),
         SmoothingModeNone,
         1.0f,
         1.0f},
        {"off_centre_antialiased",
         {10, 10, 180, 100},
         PointF(60.0f, 40.0f),
         SmoothingModeAntiAlias,
         1.0f,
         1.0f},
        {"world_scaled", {5, 5, 90, 50}, PointF(30.0f, 20.0f), SmoothingModeNone, 2.0f, 2.0f},
        // Inches on a 300-dpi page: world units far from device pixels.
        {"inch_units",
         {10.0 / 300.0, 10.0 / 300.0, 180.0 / 300.0, 100.0 / 300.0},
         PointF(60.0f / 300.0f, 40.0f / 300.0f),
         SmoothingModeNone,
         300.0f,
         300.0f},
    };
    constexpr INT kW = 201, kH = 121;
    for (const Case& k : cases) {
        Canvas c(kW, kH);
        c.graphics->SetSmoothingMode(k.smoothing);
        c.graphics->ScaleTransform(k.worldScaleX, k.worldScaleY);
        const auto path = ellipsePath(k.ellipse);
        PathGradientBrush brush(path.get());
        ASSERT_EQ(brush.GetLastStatus(), Ok) << k.name;
        blackCentreWhiteBoundary(brush);
        if (k.centre) {
            ASSERT_EQ(brush.SetCenterPoint(*k.centre), Ok);
        }
        PointF centre;
        brush.GetCenterPoint(&centre);
        ASSERT_EQ(c.graphics->FillRectangle(&brush, -10.0f / k.worldScaleX, -10.0f / k.worldScaleY,
                                            300.0f / k.worldScaleX, 200.0f / k.worldScaleY),
                  Ok);
        writePng(c.bitmap->GetNativeBitmap(), std::string("path_ray_") + k.name);
        const int wrong = countMismatches(
            c, kW, kH,
            [&](INT x, INT y) {
                // 1.5 device pixels of margin at the edge.
                return expectedGrey(k.ellipse, centre, x / static_cast<double>(k.worldScaleX),
                                    y / static_cast<double>(k.worldScaleY),
                                    1.5 / static_cast<double>(k.worldScaleX));
            },
            3);
        EXPECT_EQ(wrong, 0) << k.name;
        const INT cx = static_cast<INT>(std::lround(centre.X * k.worldScaleX));
        const INT cy = static_cast<INT>(std::lround(centre.Y * k.worldScaleY));
        EXPECT_LE(channelDistance(c.at(cx, cy), kBlack), 3) << k.name << ": centre colour";
    }
}

TEST_F(PathGradientTest, HalfWayAlongEachRayIsTheMidColour) {
    // Centre (60, 60) on the long axis of the ellipse x in [10, 190]: the
    // boundary is 130 px away to the right and 50 px to the left, and both
    // half-way points take the mid colour.
    Canvas c(201, 121);
    const Ellipse e{10, 10, 180, 100};
    const auto path = ellipsePath(e);
    PathGradientBrush brush(path.get());
    blackCentreWhiteBoundary(brush);
    brush.SetCenterPoint(PointF(60.0f, 60.0f));
    c.graphics->FillPath(&brush, path.get());
    EXPECT_LE(channelDistance(c.at(125, 60), greyAt(0.5)), 2);
    EXPECT_LE(channelDistance(c.at(35, 60), greyAt(0.5)), 2);
    EXPECT_EQ(c.at(60, 60), kBlack);
    EXPECT_LE(channelDistance(c.at(188, 60), greyAt(128.0 / 130.0)), 2) << "next to the edge";
    EXPECT_EQ(c.at(191, 60), kWhite);
    EXPECT_EQ(c.at(8, 60), kWhite);
}

TEST_F(PathGradientTest, PresetPositionsCountFromTheBoundary) {
    // Circle of radius 40 about (50, 50); red on the boundary (0), green at
    // 0.25 (30 px from the centre), blue at the centre (1).
    Canvas c(101, 101);
    const auto path = ellipsePath({10, 10, 80, 80});
    PathGradientBrush brush(path.get());
    const Color colors[] = {Color(kRed), Color(0xFF00FF00), Color(kBlue)};
    const REAL positions[] = {0.0f, 0.25f, 1.0f};
    ASSERT_EQ(brush.SetInterpolationColors(colors, positions, 3), Ok);
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 101.0f);
    writePng(c.bitmap->GetNativeBitmap(), "path_preset");
    struct Probe {
        INT x, y;
        ARGB want;
    };
    const Probe probes[] = {
        {50, 50, kBlue},      {80, 50, 0xFF00FF00}, {50, 20, 0xFF00FF00}, {65, 50, 0xFF008080},
        {89, 50, 0xFFE61A00}, {5, 50, kWhite},      {50, 95, kWhite},
    };
    for (const Probe& p : probes) {
        EXPECT_LE(channelDistance(c.at(p.x, p.y), p.want), 2)
            << p.x << "," << p.y << std::hex << " got " << c.at(p.x, p.y);
    }
}

TEST_F(PathGradientTest, UniformBrushCoversExactlyWhatASolidFillOfTheBoundaryCovers) {
    // Edge quality and pixel centres by difference: one colour everywhere, so
    // the brush painted over a larger rectangle must reproduce a solid fill
    // of its boundary, aliased and anti-aliased.
    const PointF triangle[] = {{10.3f, 10.0f}, {90.0f, 20.5f}, {40.0f, 70.2f}};
    // Off-centre centres put fan sides at arbitrary angles: a seam between
    // two triangles would show as unpainted pixels along a ray.
    struct Case {
        const char* name;
        bool ellipse;
        SmoothingMode smoothing;
        std::optional<PointF> centre;
    };
    const Case cases[] = {
        {"ellipse_aliased", true, SmoothingModeNone, std::nullopt},
        {"ellipse_antialiased", true, SmoothingModeAntiAlias, std::nullopt},
        {"ellipse_off_centre", true, SmoothingModeNone, PointF(30.0f, 25.0f)},
        {"triangle_aliased", false, SmoothingModeNone, std::nullopt},
        {"triangle_antialiased", false, SmoothingModeAntiAlias, std::nullopt},
        {"triangle_off_centre", false, SmoothingModeAntiAlias, PointF(60.0f, 22.0f)}};
    constexpr INT kW = 101, kH = 81;
    for (const Case& k : cases) {
        GraphicsPath boundary;
        if (k.ellipse) {
            boundary.AddEllipse(12.25f, 8.5f, 75.0f, 60.0f);
        } else {
            boundary.AddLine(triangle[0], triangle[1]);
            boundary.AddLine(triangle[1], triangle[2]);
            boundary.CloseFigure();
        }
        std::unique_ptr<PathGradientBrush> brush =
            k.ellipse ? std::make_unique<PathGradientBrush>(&boundary)
                      : std::make_unique<PathGradientBrush>(triangle, 3);
        ASSERT_EQ(brush->GetLastStatus(), Ok);
        Color red(kRed);
        INT one = 1;
        brush->SetSurroundColors(&red, &one);
        brush->SetCenterColor(red);
        if (k.centre) {
            brush->SetCenterPoint(*k.centre);
        }

        Canvas painted(kW, kH), reference(kW, kH);
        for (Canvas* c : {&painted, &reference}) {
            c->graphics->SetSmoothingMode(k.smoothing);
        }
        painted.graphics->FillRectangle(brush.get(), 0.0f, 0.0f, 101.0f, 81.0f);
        SolidBrush solid(red);
        reference.graphics->FillPath(&solid, &boundary);
        writePng(painted.bitmap->GetNativeBitmap(), std::string("path_uniform_") + k.name);
        const int wrong = countMismatches(
            painted, kW, kH, [&](INT x, INT y) { return reference.at(x, y); }, 1);
        EXPECT_EQ(wrong, 0) << k.name;
        const int partial = kW * kH - countPixels(painted.bitmap->GetNativeBitmap(), kRed) -
                            countPixels(painted.bitmap->GetNativeBitmap(), kWhite);
        EXPECT_EQ(partial > 0, k.smoothing == SmoothingModeAntiAlias) << k.name;
    }
}

TEST_F(PathGradientTest, FanTrianglesLeaveNoSeamsWhereverTheCentreIs) {
    // A uniform brush from many centre points: every pixel well inside the
    // ellipse is painted, whichever way the fan's sides cross the pixel grid.
    // Integer centres matter most: a side from such a centre to a vertex at
    // integer coordinates runs exactly through pixel centres, where only the
    // half-open rule on a side shared bit for bit decides.
    constexpr INT kW = 101, kH = 81;
    const Ellipse e{5.0, 5.0, 90.0, 70.0};
    const auto path = ellipsePath(e);
    int unpainted = 0;
    for (double cy = 10.0; cy < 72.0; cy += 10.0) {
        for (double cx = 10.0; cx < 92.0; cx += 10.0) {
            const double nx = (cx - 50.0) / 45.0, ny = (cy - 40.0) / 35.0;
            if (nx * nx + ny * ny > 0.9) {
                continue;
            }
            Canvas c(kW, kH);
            PathGradientBrush brush(path.get());
            Color red(kRed);
            INT one = 1;
            brush.SetSurroundColors(&red, &one);
            brush.SetCenterColor(red);
            brush.SetCenterPoint(PointF(static_cast<REAL>(cx), static_cast<REAL>(cy)));
            c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 81.0f);
            unpainted += countMismatches(
                c, kW, kH,
                [&](INT x, INT y) -> std::optional<ARGB> {
                    // Inside the ellipse shrunk by about 1.5 px.
                    const double ux = (x - 50.0) / 43.5, uy = (y - 40.0) / 33.5;
                    return ux * ux + uy * uy < 1.0 ? std::optional<ARGB>(kRed) : std::nullopt;
                },
                0);
        }
    }
    EXPECT_EQ(unpainted, 0);
}

TEST_F(PathGradientTest, CentreOutsideOrOnTheBoundaryPaintsOnlyInside) {
    constexpr INT kW = 101, kH = 81;
    const Ellipse e{5.0, 5.0, 90.0, 70.0};
    const auto path = ellipsePath(e);
    for (const PointF centre : {PointF(95.0f, 40.0f), PointF(150.0f, 10.0f), PointF(50.0f, 5.0f)}) {
        Canvas c(kW, kH);
        c.graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        PathGradientBrush brush(path.get());
        brush.SetCenterPoint(centre);
        ASSERT_EQ(c.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 81.0f), Ok);
        const int outside = countMismatches(
            c, kW, kH,
            [&](INT x, INT y) -> std::optional<ARGB> {
                const double ux = (x - 50.0) / 46.5, uy = (y - 40.0) / 36.5;
                return ux * ux + uy * uy > 1.0 ? std::optional<ARGB>(kWhite) : std::nullopt;
            },
            0);
        EXPECT_EQ(outside, 0) << centre.X << "," << centre.Y;
    }
}

TEST_F(PathGradientTest, ClipAndRegionFillsPaintTheSameRamp) {
    // The brush is rendered for what the fill can reach; a clipped fill and a
    // region fill (no current path) must show the same pixels as a plain fill.
    constexpr INT kW = 101, kH = 81;
    const auto path = ellipsePath({5, 5, 90, 70});
    PathGradientBrush brush(path.get());
    brush.SetCenterPoint(PointF(30.0f, 30.0f));
    Canvas plain(kW, kH), clipped(kW, kH), region(kW, kH);
    plain.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 81.0f);
    GraphicsPath clipShape;
    clipShape.AddEllipse(20.0f, 10.0f, 60.0f, 50.0f); // a mask clip, not a rectangle
    clipped.graphics->SetClip(&clipShape);
    clipped.graphics->FillRectangle(&brush, 0.0f, 0.0f, 101.0f, 81.0f);
    Region area(RectF(0.0f, 0.0f, 60.0f, 81.0f));
    region.graphics->FillRegion(&brush, &area);
    const int wrongClip = countMismatches(
        clipped, kW, kH,
        [&](INT x, INT y) -> std::optional<ARGB> {
            const BOOL inside =
                clipped.graphics->IsVisible(static_cast<REAL>(x), static_cast<REAL>(y));
            return inside ? plain.at(x, y) : kWhite;
        },
        1); // the rendered image starts elsewhere: Cairo's fixed point may round apart
    EXPECT_EQ(wrongClip, 0);
    const int wrongRegion = countMismatches(
        region, kW, kH,
        [&](INT x, INT y) -> std::optional<ARGB> { return x < 60 ? plain.at(x, y) : kWhite; }, 1);
    EXPECT_EQ(wrongRegion, 0);
}

} // namespace
} // namespace PlatformTests
