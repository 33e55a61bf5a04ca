// Shapes reaching far beyond the rasteriser's fixed-point range (about ±8.4
// million device units): their visible part must be exactly what the same
// visible part gives when drawn within range.

#include "PlatformTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PlatformTests {
namespace {

using HugeGeometryTest = PlatformTest;

constexpr INT kW = 64;
constexpr INT kH = 48;

using Scene = std::function<void(Graphics&, REAL reach)>;

struct Case {
    const char* name;
    Scene huge;    // reaches ±reach
    Scene inRange; // the same visible part, within range
    // Channel difference allowed where smoothing is on. Cairo's anti-aliasing
    // scan converter is not blind to where the vertices of an oblique edge
    // lie beyond the surface: two in-range lines that differ only there
    // differ on a few edge pixels by up to one of its 15 sample rows (17
    // levels).
    int smoothTolerance = 0;
};

int channelDistance(ARGB a, ARGB b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF)));
    }
    return d;
}

// Pixels where the two canvases differ by more than tolerance.
int differing(Canvas& a, Canvas& b, int tolerance) {
    int n = 0;
    for (INT y = 0; y < kH; ++y) {
        for (INT x = 0; x < kW; ++x) {
            n += channelDistance(a.at(x, y), b.at(x, y)) > tolerance ? 1 : 0;
        }
    }
    return n;
}

void runTable(const std::vector<Case>& cases) {
    for (const Case& k : cases) {
        for (REAL reach : {1e7f, 1e9f, 1e12f}) {
            for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias}) {
                Canvas huge(kW, kH), near(kW, kH);
                huge.graphics->SetSmoothingMode(mode);
                near.graphics->SetSmoothingMode(mode);
                k.huge(*huge.graphics, reach);
                k.inRange(*near.graphics, reach);
                const std::string name = std::string(k.name) + "_" +
                                         std::to_string(static_cast<double>(reach)) +
                                         (mode == SmoothingModeNone ? "_aliased" : "_smooth");
                EXPECT_GT(kW * kH - countPixels(near.bitmap->GetNativeBitmap(), kWhite), 0)
                    << name << ": the in-range scene draws something";
                const int tolerance = mode == SmoothingModeNone ? 0 : k.smoothTolerance;
                const int diff = differing(huge, near, tolerance);
                EXPECT_EQ(diff, 0) << name;
                if (diff != 0) {
                    for (INT y = 0, shown = 0; y < kH && shown < 4; ++y) {
                        for (INT x = 0; x < kW && shown < 4; ++x) {
                            if (channelDistance(huge.at(x, y), near.at(x, y)) > tolerance) {
                                ADD_FAILURE()
                                    << name << " at " << x << "," << y << std::hex << " huge "
                                    << huge.at(x, y) << " in range " << near.at(x, y);
                                ++shown;
                            }
                        }
                    }
                    writePng(huge.bitmap->GetNativeBitmap(), "huge_" + name);
                    writePng(near.bitmap->GetNativeBitmap(), "huge_" + name + "_in_range");
                }
            }
        }
    }
}

// Fills (or clips to) the closed polygon through points.
std::unique_ptr<GraphicsPath> polygon(const std::vector<PointF>& points,
                                      FillMode mode = FillModeAlternate) {
    auto path = std::make_unique<GraphicsPath>(mode);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        path->AddLine(points[i], points[i + 1]);
    }
    path->CloseFigure();
    return path;
}

TEST_F(HugeGeometryTest, FillsAndClipsDrawTheirVisiblePart) {
    const SolidBrush red{Color(kRed)};
    const SolidBrush blue{Color(0xC00000FF)};
    // Every coordinate is a float of its own (sums of a far and a near value
    // would round away the near one).
    const std::vector<Case> cases = {
        {"rectangle_band",
         [&](Graphics& g, REAL r) { g.FillRectangle(&red, -r, 10.5f, 2.0f * r, 20.0f); },
         [&](Graphics& g, REAL) { g.FillRectangle(&red, -10.0f, 10.5f, 90.0f, 20.0f); }},
        {"rectangle_column",
         [&](Graphics& g, REAL r) { g.FillRectangle(&red, 12.25f, -r, 20.0f, 2.0f * r); },
         [&](Graphics& g, REAL) { g.FillRectangle(&red, 12.25f, -10.0f, 20.0f, 70.0f); }},
        {"path_with_far_corners",
         [&](Graphics& g, REAL r) {
             const auto p = polygon({{-r, 10.0f}, {30.0f, 10.0f}, {30.0f, 30.0f}, {-r, 30.0f}});
             g.FillPath(&red, p.get());
         },
         [&](Graphics& g, REAL) { g.FillRectangle(&red, -10.0f, 10.0f, 40.0f, 20.0f); }},
        // Edges of slope 1 and 1/2 through the visible area with far ends.
        {"path_with_oblique_far_edges",
         [&](Graphics& g, REAL r) {
             const auto p = polygon({{-r, -r}, {r, r}, {r, 0.5f * r}, {-r, -0.5f * r}});
             g.FillPath(&red, p.get());
         },
         [&](Graphics& g, REAL) {
             const auto p = polygon(
                 {{-100.0f, -100.0f}, {100.0f, 100.0f}, {100.0f, 50.0f}, {-100.0f, -50.0f}});
             g.FillPath(&red, p.get());
         }},
        // Far vertices around the visible area: winding numbers must survive.
        {"self_crossing_winding",
         [&](Graphics& g, REAL r) {
             const auto p = polygon({{8.0f, 8.0f},
                                     {r, 8.0f},
                                     {r, 40.0f},
                                     {8.0f, 40.0f},
                                     {8.0f, 16.0f},
                                     {-r, 16.0f},
                                     {-r, 24.0f},
                                     {56.0f, 24.0f},
                                     {56.0f, 8.0f}},
                                    FillModeWinding);
             g.FillPath(&red, p.get());
         },
         [&](Graphics& g, REAL) {
             const auto p = polygon({{8.0f, 8.0f},
                                     {90.0f, 8.0f},
                                     {90.0f, 40.0f},
                                     {8.0f, 40.0f},
                                     {8.0f, 16.0f},
                                     {-20.0f, 16.0f},
                                     {-20.0f, 24.0f},
                                     {56.0f, 24.0f},
                                     {56.0f, 8.0f}},
                                    FillModeWinding);
             g.FillPath(&red, p.get());
         }},
        // An ellipse long enough that its visible part is a band; compared
        // with a band that is not a rectangle (Cairo fills boxes by another
        // route, with exact coverage).
        {"ellipse", [&](Graphics& g, REAL r) { g.FillEllipse(&red, -r, 10.0f, 2.0f * r, 28.0f); },
         [&](Graphics& g, REAL) {
             const auto p = polygon({{-10.0f, 10.0f},
                                     {80.0f, 10.0f},
                                     {90.0f, 24.0f},
                                     {80.0f, 38.0f},
                                     {-10.0f, 38.0f}});
             g.FillPath(&red, p.get());
         }},
        {"clip_rectangle",
         [&](Graphics& g, REAL r) {
             g.SetClip(RectF(-r, 5.0f, 2.0f * r, r));
             g.FillRectangle(&blue, 0.0f, 0.0f, 64.0f, 48.0f);
         },
         [&](Graphics& g, REAL) {
             g.SetClip(RectF(-10.0f, 5.0f, 90.0f, 100.0f));
             g.FillRectangle(&blue, 0.0f, 0.0f, 64.0f, 48.0f);
         }},
        {"clip_path_and_mask",
         [&](Graphics& g, REAL r) {
             const auto p = polygon({{-r, -r}, {r, r}, {-r, r}});
             g.SetClip(p.get());
             g.SetClip(RectF(20.0f, 0.0f, 10.0f, 48.0f), CombineModeXor);
             g.FillRectangle(&blue, 0.0f, 0.0f, 64.0f, 48.0f);
         },
         [&](Graphics& g, REAL) {
             const auto p = polygon({{-100.0f, -100.0f}, {100.0f, 100.0f}, {-100.0f, 100.0f}});
             g.SetClip(p.get());
             g.SetClip(RectF(20.0f, 0.0f, 10.0f, 48.0f), CombineModeXor);
             g.FillRectangle(&blue, 0.0f, 0.0f, 64.0f, 48.0f);
         }},
        {"region_fill",
         [&](Graphics& g, REAL r) {
             const auto p = polygon({{-r, -r}, {r, r}, {r, -r}});
             Region region(p.get());
             g.FillRegion(&red, &region);
         },
         [&](Graphics& g, REAL) {
             const auto p = polygon({{-100.0f, -100.0f}, {100.0f, 100.0f}, {100.0f, -100.0f}});
             Region region(p.get());
             g.FillRegion(&red, &region);
         }},
        // The far geometry may come from the transform as well.
        {"scaled_by_the_transform",
         [&](Graphics& g, REAL r) {
             g.ScaleTransform(r / 4.0f, 1.0f);
             g.FillRectangle(&red, -4.0f, 10.0f, 8.0f, 20.0f);
         },
         [&](Graphics& g, REAL) { g.FillRectangle(&red, -10.0f, 10.0f, 90.0f, 20.0f); }},
    };
    runTable(cases);
}

TEST_F(HugeGeometryTest, StrokesDrawTheirVisiblePart) {
    const Pen wide(Color(kRed), 3.0f);
    Pen translucent(Color(0x800000FF), 5.0f);
    Pen dashes(Color(kBlack), 2.0f);
    const REAL pattern[] = {2.0f, 2.0f};
    dashes.SetDashPattern(pattern, 2);
    dashes.SetDashOffset(0.25f); // dash ends off the pixel centres
    const std::vector<Case> cases = {
        {"line", [&](Graphics& g, REAL r) { g.DrawLine(&wide, -r, 20.0f, r, 20.0f); },
         [&](Graphics& g, REAL) { g.DrawLine(&wide, -10.0f, 20.0f, 80.0f, 20.0f); }},
        {"oblique_translucent_line",
         [&](Graphics& g, REAL r) { g.DrawLine(&translucent, -r, -r, r, r); },
         [&](Graphics& g, REAL) { g.DrawLine(&translucent, -100.0f, -100.0f, 100.0f, 100.0f); }},
        {"rotated_wide_line",
         [&](Graphics& g, REAL r) {
             g.TranslateTransform(32.0f, 24.0f);
             g.RotateTransform(30.0f);
             g.DrawLine(&wide, -r, 0.0f, r, 0.0f);
         },
         [&](Graphics& g, REAL) {
             g.TranslateTransform(32.0f, 24.0f);
             g.RotateTransform(30.0f);
             g.DrawLine(&wide, -100.0f, 0.0f, 100.0f, 0.0f);
         },
         17},
        {"rectangle_outline",
         [&](Graphics& g, REAL r) { g.DrawRectangle(&wide, -r, 10.0f, 2.0f * r, 20.0f); },
         [&](Graphics& g, REAL) { g.DrawRectangle(&wide, -10.0f, 10.0f, 90.0f, 20.0f); }},
        // The pattern keeps its phase: every reach is a multiple of the
        // 8-pixel period, as -16 is.
        {"dashed_line", [&](Graphics& g, REAL r) { g.DrawLine(&dashes, -r, 20.0f, r, 20.0f); },
         [&](Graphics& g, REAL) { g.DrawLine(&dashes, -16.0f, 20.0f, 80.0f, 20.0f); }},
    };
    runTable(cases);
}

TEST_F(HugeGeometryTest, PensWiderThanTheRangeDrawTheirVisiblePart) {
    // Pens as wide as the reach: their area reaches beyond the range from an
    // outline that lies near or on the surface. Each far scene puts a pen
    // edge (or a dash end, a cap end) where a 100-pixel pen in range has it.
    auto pen = [](REAL width, ARGB colour = kRed) {
        return std::make_unique<Pen>(Color(colour), width);
    };
    const SolidBrush red{Color(kRed)};
    const SolidBrush translucent{Color(0x800000FF)};
    auto bandBelow = [&](Graphics& g) {
        const auto p = pen(100.0f);
        g.DrawLine(p.get(), -10.0f, 60.5f, 80.0f, 60.5f);
    };
    auto bandLeftOf32 = [&](Graphics& g) {
        const auto p = pen(100.0f);
        g.DrawLine(p.get(), -10.0f, 60.5f, 32.0f, 60.5f);
    };
    const std::vector<Case> cases = {
        // The band y >= 10.5: a pen of width r along y = r / 2 (exact floats).
        {"edge_of_a_wide_pen",
         [&](Graphics& g, REAL r) {
             g.TranslateTransform(0.0f, 10.5f);
             const auto p = pen(r);
             g.DrawLine(p.get(), -r, 0.5f * r, r, 0.5f * r);
         },
         [&](Graphics& g, REAL) { bandBelow(g); }},
        {"rotated_edge_of_a_wide_pen",
         [&](Graphics& g, REAL r) {
             g.TranslateTransform(32.0f, 24.0f);
             g.RotateTransform(30.0f);
             const auto p = pen(r);
             g.DrawLine(p.get(), -r, 0.5f * r, r, 0.5f * r);
         },
         [&](Graphics& g, REAL) {
             g.TranslateTransform(32.0f, 24.0f);
             g.RotateTransform(30.0f);
             const auto p = pen(40.0f);
             g.DrawLine(p.get(), -100.0f, 20.0f, 100.0f, 20.0f);
         },
         17},
        // A dash of length r ends at x = 32.
        {"dash_end",
         [&](Graphics& g, REAL r) {
             g.TranslateTransform(32.0f, 10.5f);
             const auto p = pen(r);
             const REAL pattern[] = {1.0f, 1.0f};
             p->SetDashPattern(pattern, 2);
             g.DrawLine(p.get(), -r, 0.5f * r, r, 0.5f * r);
         },
         [&](Graphics& g, REAL) { bandLeftOf32(g); }},
        // A square cap reaching half the width beyond x = -r / 2.
        {"square_cap_end",
         [&](Graphics& g, REAL r) {
             g.TranslateTransform(32.0f, 10.5f);
             const auto p = pen(r);
             p->SetEndCap(LineCapSquare);
             g.DrawLine(p.get(), -2.0f * r, 0.5f * r, -0.5f * r, 0.5f * r);
         },
         [&](Graphics& g, REAL) { bandLeftOf32(g); }},
        // Small outlines under pens that cover the whole surface: the joins
        // leave no hole, and a translucent pen composites once.
        {"mitred_rectangle",
         [&](Graphics& g, REAL r) {
             const auto p = pen(r);
             g.DrawRectangle(p.get(), 10.0f, 10.0f, 44.0f, 28.0f);
         },
         [&](Graphics& g, REAL) { g.FillRectangle(&red, -1.0f, -1.0f, 66.0f, 50.0f); }},
        {"translucent_round_joins",
         [&](Graphics& g, REAL r) {
             const auto p = pen(r, 0x800000FF);
             p->SetLineJoin(LineJoinRound);
             GraphicsPath zigzag;
             zigzag.AddLine(5.0f, 5.0f, 60.0f, 20.0f);
             zigzag.AddLine(60.0f, 20.0f, 5.0f, 30.0f);
             zigzag.AddLine(5.0f, 30.0f, 60.0f, 45.0f);
             g.DrawPath(p.get(), &zigzag);
         },
         [&](Graphics& g, REAL) { g.FillRectangle(&translucent, -1.0f, -1.0f, 66.0f, 50.0f); }},
        {"translucent_bevelled_triangle",
         [&](Graphics& g, REAL r) {
             const auto p = pen(r, 0x800000FF);
             p->SetLineJoin(LineJoinBevel);
             const auto t = polygon({{20.0f, 10.0f}, {50.0f, 30.0f}, {10.0f, 40.0f}});
             g.DrawPath(p.get(), t.get());
         },
         [&](Graphics& g, REAL) { g.FillRectangle(&translucent, -1.0f, -1.0f, 66.0f, 50.0f); }},
    };
    runTable(cases);
}

TEST_F(HugeGeometryTest, PathGradientsDrawTheirVisiblePart) {
    // A square boundary whose lower edge y = 40 crosses the surface, the
    // centre at (32, 8): every pixel below row 9 lies in the fan triangle
    // over that edge, whose ramp (y − 8) / 32 does not depend on how far
    // the edge's ends lie (the rays to them pass above row 9 from a half
    // width of 4,000 on).
    auto gradientFill = [](Graphics& g, REAL half) {
        const auto boundary =
            polygon({{-half, 40.0f}, {half, 40.0f}, {half, -half}, {-half, -half}});
        PathGradientBrush brush(boundary.get());
        brush.SetCenterPoint(PointF(32.0f, 8.0f));
        brush.SetCenterColor(Color(kBlack));
        const Color red(kRed);
        INT one = 1;
        brush.SetSurroundColors(&red, &one);
        EXPECT_EQ(g.FillRectangle(&brush, 0.0f, 10.0f, 64.0f, 38.0f), Ok);
    };
    const std::vector<Case> cases = {
        {"square_boundary", [&](Graphics& g, REAL r) { gradientFill(g, r); },
         [&](Graphics& g, REAL) { gradientFill(g, 4000.0f); }},
    };
    runTable(cases);
}

TEST_F(HugeGeometryTest, ImagesDrawTheirVisiblePart) {
    // Red | blue columns; image pixel centres sit at integer image
    // coordinates, so the columns meet at x0 + width / 4.
    Bitmap image(2, 2, PixelFormat32bppARGB);
    for (INT y = 0; y < 2; ++y) {
        image.SetPixel(0, y, Color(kRed));
        image.SetPixel(1, y, Color(kBlue));
    }
    auto stretched = [&](Graphics& g, REAL s) {
        g.SetInterpolationMode(InterpolationModeNearestNeighbor);
        g.TranslateTransform(32.0f, 24.0f);
        g.DrawImage(&image, RectF(-0.5f * s, -0.5f * s, 2.0f * s, 2.0f * s));
    };
    const std::vector<Case> cases = {
        {"stretched_image", [&](Graphics& g, REAL r) { stretched(g, r); },
         [&](Graphics& g, REAL) { stretched(g, 128.0f); }},
        {"far_away_image",
         [&](Graphics& g, REAL r) {
             g.DrawImage(&image, RectF(r, 0.0f, 2.0f, 2.0f));
             g.DrawImage(&image, RectF(0.0f, 10.0f, 2.0f, 2.0f));
         },
         [&](Graphics& g, REAL) { g.DrawImage(&image, RectF(0.0f, 10.0f, 2.0f, 2.0f)); }},
    };
    runTable(cases);
    // Smoothly interpolated, the visible part lies half way between the
    // two pixel centres: an even mix.
    for (REAL r : {1e7f, 1e9f, 1e12f}) {
        Canvas c(kW, kH);
        c.graphics->TranslateTransform(32.0f, 24.0f);
        c.graphics->DrawImage(&image, RectF(-0.5f * r, -0.5f * r, 2.0f * r, 2.0f * r));
        for (const INT x : {0, 31, 63}) {
            const ARGB p = c.at(x, 20);
            EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2) << r << " x " << x;
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 2) << r << " x " << x;
        }
    }
}

} // namespace
} // namespace PlatformTests
