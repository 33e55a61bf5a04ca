// Hostile fills and clips: the work of the nonzero tests and of the clip
// stack is bounded by counts (vertices, grid work, intersections, raster
// fallbacks), whatever the shape; the pictures stay right.
#include "ClipStack.h"
#include "HandMadePdf.h"
#include "NonZeroFill.h"
#include "RenderFixture.h"

#include "Drawing/PathCommand.h"

#include "GfxState.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace PdfRenderTests {
namespace {

using PdfRender::Affine;
using PdfRender::ClipStack;
using PdfRender::NonZeroOutline;

// Even-odd containment of a point in a path of lines, counted independently
// of the code under test.
bool insideEvenOdd(const Drawing::Path& path, double x, double y) {
    bool inside = false;
    double startX = 0, startY = 0, px = 0, py = 0;
    // A ray runs from the point towards larger x, and each edge crossing it flips the answer, so
    // an odd number of crossings means inside.
    auto edge = [&](double ax, double ay, double bx, double by) {
        // An end counts as above only when its y is strictly greater, so an outline passing
        // through a vertex on the ray is counted once there. Horizontal edges fail this
        // comparison, which keeps the division from ever seeing by equal to ay.
        if ((ay > y) != (by > y) && ax + (y - ay) * (bx - ax) / (by - ay) > x) {
            inside = !inside;
        }
    };
    for (int i = 0; i < path.getCommandCount(); ++i) {
        const Drawing::PathCommand& c = path.getCommandAt(i);
        if (c.kind == Drawing::PathCommand::MoveTo) {
            // Closes a subpath that was left open before the next one starts. At the first MoveTo
            // both ends are (0, 0), an edge that flips nothing.
            edge(px, py, startX, startY);
            startX = px = c.x;
            startY = py = c.y;
        } else if (c.kind == Drawing::PathCommand::Close) {
            edge(px, py, startX, startY);
            px = startX;
            py = startY;
        } else {
            edge(px, py, c.x, c.y);
            px = c.x;
            py = c.y;
        }
    }
    // Closes the last subpath; after a Close the current point is already the start, so this edge
    // has no length.
    edge(px, py, startX, startY);
    return inside;
}

// Every vertex of n joined to the one almost opposite: each segment crosses
// most of the others.
void addStar(GfxPath& path, int n, double cx, double cy, double r) {
    // The contour turns step times around the centre: 9999 times for n = 20000, 1499 times for n =
    // 3001.
    int step = n / 2 - 1;
    // Without a common factor the walk reaches each vertex before it returns to the first;
    // otherwise it would retrace a smaller star.
    while (std::gcd(n, step) != 1) {
        --step;
    }
    for (int i = 0; i < n; ++i) {
        const double a =
            2.0 * std::numbers::pi * static_cast<double>((static_cast<long>(i) * step) % n) / n;
        if (i == 0) {
            path.moveTo(cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            path.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    path.close();
}

std::int64_t vertexCount(const GfxPath& path) {
    std::int64_t n = 0;
    for (int i = 0; i < path.getNumSubpaths(); ++i) {
        n += path.getSubpath(i)->getNumPoints();
    }
    return n;
}

struct HostileFill {
    const char* name;
    void (*build)(GfxPath&);
    bool raster;    // beyond the exact budget: left to the winding fill
    bool rewritten; // the exact result differs from the path as given
};

// The order matters: RingsOfOneOrientationLoseTheirInnerContours takes the last entry by its
// index, 5.
const HostileFill kFills[] = {
    {"self-crossing star of 20000 segments", [](GfxPath& p) { addStar(p, 20000, 300, 400, 280); },
     true, false},
    {"20000 overlapping triangles",
     [](GfxPath& p) {
         for (int i = 0; i < 20000; ++i) {
             const double a = 2.0 * std::numbers::pi * i / 20000;
             const double x = 300 + 150 * std::cos(7 * a);
             const double y = 400 + 150 * std::sin(5 * a);
             p.moveTo(x, y);
             p.lineTo(x + 120, y + 10);
             p.lineTo(x + 30, y + 110);
             p.close();
         }
     },
     true, false},
    {"smooth outline of 300000 points",
     [](GfxPath& p) {
         for (int i = 0; i < 300000; ++i) {
             const double a = 2.0 * std::numbers::pi * i / 300000;
             // The radius stays between 230 and 270 and depends on the angle alone, so the outline
             // never crosses itself: many vertices by themselves must not cause the fallback.
             const double r = 250 + 20 * std::sin(9 * a);
             if (i == 0) {
                 p.moveTo(300 + r * std::cos(a), 400 + r * std::sin(a));
             } else {
                 p.lineTo(300 + r * std::cos(a), 400 + r * std::sin(a));
             }
         }
         p.close();
     },
     false, false},
    {"2000 nested squares of one orientation",
     [](GfxPath& p) {
         for (int i = 0; i < 2000; ++i) {
             // d ends at 199.9, so the innermost square still spans 199.9 to 300.1. No two
             // outlines touch, yet the winding grows by one with each, up to 2000 in the middle.
             const double d = 0.1 * i;
             p.moveTo(d, d);
             p.lineTo(500 - d, d);
             p.lineTo(500 - d, 500 - d);
             p.lineTo(d, 500 - d);
             p.close();
         }
     },
     true, false},
    {"5000 glyph-like rings with inner contours reversed",
     [](GfxPath& p) {
         for (int i = 0; i < 5000; ++i) {
             const double x = 10.0 * (i % 70);
             const double y = 10.0 * (i / 70);
             p.moveTo(x, y);
             p.lineTo(x + 8, y);
             p.lineTo(x + 8, y + 8);
             p.lineTo(x, y + 8);
             p.close();
             p.moveTo(x + 2, y + 2);
             // This square goes up first where the outer one goes right first, so the winding in
             // the hole is 1 - 1 = 0. Both fill rules agree there and the path can stay as given.
             p.lineTo(x + 2, y + 6);
             p.lineTo(x + 6, y + 6);
             p.lineTo(x + 6, y + 2);
             p.close();
         }
     },
     false, false},
    {"5000 rings with inner contours of the same orientation",
     [](GfxPath& p) {
         for (int i = 0; i < 5000; ++i) {
             const double x = 10.0 * (i % 70);
             const double y = 10.0 * (i / 70);
             // Both squares run the same way, so the winding in the middle is 2: filled by the
             // nonzero rule, a hole by the even-odd rule. The path must therefore be rewritten.
             for (const double d : {0.0, 2.0}) {
                 p.moveTo(x + d, y + d);
                 p.lineTo(x + 8 - d, y + d);
                 p.lineTo(x + 8 - d, y + 8 - d);
                 p.lineTo(x + d, y + 8 - d);
                 p.close();
             }
         }
     },
     false, true},
};

TEST(BoundedWork, NonZeroTestsStayWithinTheirBudget) {
    for (const HostileFill& c : kFills) {
        GfxPath path;
        c.build(path);
        const NonZeroOutline outline = PdfRender::nonZeroOutline(&path, Affine(), Affine());
        EXPECT_EQ(outline.raster, c.raster) << c.name;
        EXPECT_EQ(outline.rewritten, c.rewritten) << c.name;
        // The bound also holds for shapes that fall back, so the exact attempt has to stop before
        // it overruns the budget.
        EXPECT_LE(outline.work, PdfRender::nonZeroWorkBudget(vertexCount(path))) << c.name;
        if (c.raster) {
            EXPECT_FALSE(outline.devicePolygons.empty()) << c.name;
        }
    }
}

TEST(BoundedWork, RingsOfOneOrientationLoseTheirInnerContours) {
    GfxPath path;
    kFills[5].build(path);
    const NonZeroOutline outline = PdfRender::nonZeroOutline(&path, Affine(), Affine());
    ASSERT_TRUE(outline.rewritten);
    // Ring 0 spans 0 to 8 with its inner square from 2 to 6. With that inner contour still
    // present, (4, 4) would count as outside; (1, 4) lies in the band around it.
    EXPECT_TRUE(insideEvenOdd(*outline.path, 4, 4)) << "the centre winds twice: inside";
    EXPECT_TRUE(insideEvenOdd(*outline.path, 1, 4));
    EXPECT_FALSE(insideEvenOdd(*outline.path, 9, 4)) << "between rings";
    int subpaths = 0;
    for (int i = 0; i < outline.path->getCommandCount(); ++i) {
        subpaths += outline.path->getCommandAt(i).kind == Drawing::PathCommand::MoveTo ? 1 : 0;
    }
    EXPECT_EQ(subpaths, 5000) << "one square per ring";
}

// A triangle around (400, 400), moved right by dx.
Core::SmartPtr<Drawing::Path> triangle(double dx) {
    // At height y the triangle spans 400 - y/2 + dx to 400 + y/2 + dx, for example 5 to 795 at y =
    // 790 with dx = 0.
    auto p = Core::makeSmart<Drawing::Path>();
    p->moveTo(static_cast<float>(400 + dx), 0.0f);
    p->lineTo(static_cast<float>(800 + dx), 800.0f);
    p->lineTo(static_cast<float>(0 + dx), 800.0f);
    p->close();
    return p;
}

TEST(BoundedWork, ClipsNeverRestoredAreIntersectedOnceEach) {
    constexpr int kClips = 20000;
    ClipStack clip;
    clip.reset(800, 800);
    for (int i = 0; i < kClips; ++i) {
        clip.save();
        clip.addPath(triangle(0.01 * (i % 50)));
        // What a drawing call after each clip hands to the context.
        ASSERT_LE(clip.paths().size(), ClipStack::kListedOutlines) << "clip " << i;
    }
    EXPECT_EQ(clip.outlineCount(), static_cast<std::size_t>(kClips));
    // Merging the whole stack again after each clip would take 1 + 2 + ... + 20000, about 200
    // million intersections.
    EXPECT_EQ(clip.intersectionsComputed(), kClips) << "each outline is merged once";
    ASSERT_EQ(clip.paths().size(), 1u);
    const Drawing::Path& merged = *clip.paths()[0];
    EXPECT_LE(merged.getCommandCount(), 16) << "translated triangles meet in a small polygon";
    // The largest shift, 0.49, sets the left side: at y = 790 it lies at 5.49. So 5.7 is inside
    // and 5.2 is not, although the unmoved triangle contains both.
    EXPECT_TRUE(insideEvenOdd(merged, 400.5, 400));
    EXPECT_TRUE(insideEvenOdd(merged, 5.7, 790));
    EXPECT_FALSE(insideEvenOdd(merged, 5.2, 790)) << "outside the triangle moved furthest right";
    EXPECT_FALSE(insideEvenOdd(merged, 400, 810));

    // Back to an earlier level: its intersection is there already.
    for (int i = 0; i < kClips / 2; ++i) {
        clip.restore();
    }
    EXPECT_EQ(clip.outlineCount(), static_cast<std::size_t>(kClips / 2));
    EXPECT_EQ(clip.paths().size(), 1u);
    EXPECT_EQ(clip.intersectionsComputed(), kClips);
}

TEST(BoundedWork, IntersectionsThatLeaveNothingClipEverything) {
    ClipStack clip;
    clip.reset(800, 800);
    // The <= adds one outline more than may be listed, which forces the merge. Unmoved triangles
    // span x from 0 to 800, the others 2000 to 2800, so they share nothing.
    for (int i = 0; i <= static_cast<int>(ClipStack::kListedOutlines); ++i) {
        clip.addPath(triangle(i % 2 == 0 ? 0 : 2000)); // far right of the others
    }
    ASSERT_EQ(clip.paths().size(), 1u);
    // The context ignores a path without lines: the empty intersection must
    // still have some, and no interior on the page.
    const Drawing::Path& merged = *clip.paths()[0];
    EXPECT_GT(merged.getCommandCount(), 1);
    // At y = 700 the unmoved triangle covers 50 to 750, so x = 400 reveals a merge that wrongly
    // kept it.
    for (const double x : {1.0, 400.0, 799.0}) {
        EXPECT_FALSE(insideEvenOdd(merged, x, 700));
    }
}

TEST(BoundedWork, FewClipsAreHandedOverAsTheyAre) {
    ClipStack clip;
    clip.reset(800, 800);
    // Stops exactly at the limit; one more outline would collapse the list into a single merged
    // path, as the test above expects.
    for (int i = 0; i < static_cast<int>(ClipStack::kListedOutlines); ++i) {
        clip.addPath(triangle(i));
    }
    EXPECT_EQ(clip.paths().size(), ClipStack::kListedOutlines);
    EXPECT_EQ(clip.intersectionsComputed(), 0);
}

std::string starContent(int n, const char* paint) {
    GfxPath star;
    addStar(star, n, 100, 100, 90);
    std::string content = "0 0 1 rg\n";
    const GfxSubpath* sub = star.getSubpath(0);
    char text[64];
    for (int i = 0; i < sub->getNumPoints(); ++i) {
        std::snprintf(text, sizeof text, "%.3f %.3f %s\n", sub->getX(i), sub->getY(i),
                      i == 0 ? "m" : "l");
        content += text;
    }
    // The paint argument ends the path: "f" fills it, "W n" makes it the clip without painting.
    return content + "h " + paint + "\n";
}

TEST(BoundedWork, LargeCrossingFillsAndClipsGoToTheWindingRaster) {
    const std::string folder = scratchFolder("bounded-work");
    struct Case {
        const char* name;
        std::string content;
        const char* counted;
    };
    const Case cases[] = {
        {"fill", starContent(3001, "f"), "nonzero fills by raster fallback: 1"},
        // The star as a nonzero clip of a red square over the page.
        {"clip", starContent(3001, "W n") + "1 0 0 rg 0 0 200 200 re f\n",
         "nonzero clips by raster fallback: 1"},
    };
    for (const Case& c : cases) {
        const std::string pdf = folder + "/" + c.name + ".pdf";
        writeBytes(pdf, handMadePdf(c.content));
        // At 72 dpi one point is one pixel, so the star's centre (100, 100) and radius 90 serve as
        // pixel measures below.
        const ToolResult run =
            runTool({"-r", "72", "-verbose", "-singlefile", pdf, folder + "/" + c.name});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        EXPECT_NE(run.output.find(c.counted), std::string::npos) << c.name << ":\n" << run.output;
        const std::optional<Raster> page = readPng(folder + "/" + c.name + ".png");
        ASSERT_TRUE(page) << c.name;
        // The fill shows the blue set in starContent, the clip the red of the square drawn through
        // it.
        const std::uint32_t color = c.name[0] == 'f' ? 0x0000FF : 0xFF0000;
        // The centre winds many times: inside by the nonzero rule (the
        // even-odd rule would leave it out half the time).
        for (const int y : {80, 100, 120}) {
            EXPECT_TRUE(pixelIs(*page, 100, y, color)) << c.name;
        }
        EXPECT_TRUE(pixelIs(*page, 3, 3, 0xFFFFFF)) << c.name << ": outside the star";
    }
}

} // namespace
} // namespace PdfRenderTests
