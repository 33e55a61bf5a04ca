// Mesh shadings cover every pixel their patches touch, as Cairo's mesh
// rasteriser paints them: the grown outline on its own, and the border of
// the test set's mesh.
#include "MeshPixelCover.h"
#include "RenderFixture.h"

#include "GfxState.h"

#include <gtest/gtest.h>

#include <limits>

namespace PdfRender {
namespace {

// Even-odd containment of (x, y) in the polygons, counted by crossings.
bool inside(const std::vector<Polygon>& polygons, double x, double y) {
    bool in = false;
    for (const Polygon& p : polygons) {
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const auto [xi, yi] = p[i];
            const auto [xj, yj] = p[j];
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) {
                in = !in;
            }
        }
    }
    return in;
}

struct Span {
    double from, to; // the piece's extent along both axes, device pixels
    int first, last; // the pixels (centres on whole numbers) it must colour
};

TEST(MeshPixelCover, AlignedFillsColourEveryPixelThePieceTouches) {
    // Pixel p spans [p - 0.5, p + 0.5); a piece meeting that span colours it,
    // a piece ending on its lower edge does too, one starting there does not.
    const Span spans[] = {
        {10.0, 20.3, 10, 20}, {9.5, 20.5, 10, 21},  {9.4, 20.6, 9, 21},
        {10.2, 10.3, 10, 10}, {-3.7, -1.5, -4, -1},
    };
    for (const bool clockwise : {false, true}) {
        for (const Span& s : spans) {
            GfxPath path;
            path.moveTo(s.from, s.from);
            if (clockwise) {
                path.lineTo(s.from, s.to);
                path.lineTo(s.to, s.to);
                path.lineTo(s.to, s.from);
            } else {
                path.lineTo(s.to, s.from);
                path.lineTo(s.to, s.to);
                path.lineTo(s.from, s.to);
            }
            path.close();
            const std::vector<Polygon> cover = meshPixelCover(&path, Affine());
            const int middle = (s.first + s.last) / 2;
            for (int p = s.first - 2; p <= s.last + 2; ++p) {
                const bool wanted = p >= s.first && p <= s.last;
                EXPECT_EQ(inside(cover, p, middle), wanted)
                    << "x " << p << " of [" << s.from << ", " << s.to << "]"
                    << (clockwise ? " clockwise" : "");
                EXPECT_EQ(inside(cover, middle, p), wanted)
                    << "y " << p << " of [" << s.from << ", " << s.to << "]"
                    << (clockwise ? " clockwise" : "");
            }
        }
    }
}

TEST(MeshPixelCover, MappedAndDegeneratePieces) {
    // A unit square of user space, 4 pixels a side at (20, 30).
    GfxPath square;
    square.moveTo(0, 0);
    square.lineTo(1, 0);
    square.lineTo(1, 1);
    square.lineTo(0, 1);
    square.close();
    const std::vector<Polygon> cover =
        meshPixelCover(&square, Affine{4.0, 0.0, 0.0, 4.0, 20.0, 30.0});
    EXPECT_TRUE(inside(cover, 20, 30)) << "the corner pixel the square starts on";
    EXPECT_TRUE(inside(cover, 24, 34)) << "the pixel its far corner touches";
    EXPECT_FALSE(inside(cover, 19, 32));
    EXPECT_FALSE(inside(cover, 25, 32));

    GfxPath far;
    far.moveTo(0, 0);
    far.lineTo(std::numeric_limits<double>::infinity(), 0);
    far.lineTo(0, 1);
    far.close();
    EXPECT_TRUE(meshPixelCover(&far, Affine()).empty());
    EXPECT_TRUE(meshPixelCover(nullptr, Affine()).empty());
}

} // namespace
} // namespace PdfRender

namespace PdfRenderTests {
namespace {

TEST(MeshShading, PatchBorderPixelsAreColouredAsPopplersCairoOutputColoursThem) {
    // The test set's mesh: one patch over (60, 80) - (340, 300) of an A5
    // page, y down, which at 96 dpi is x 80 to 453.3 and y 106.7 to 400.
    const std::string folder = scratchFolder("mesh-border");
    const ToolResult run =
        runTool({"-r", "96", "-singlefile", testSetPdf("mesh"), folder + "/mesh"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const std::optional<Raster> page = readPng(folder + "/mesh.png");
    ASSERT_TRUE(page);
    auto painted = [&](int x, int y) { return (page->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
    for (const int y : {150, 250, 350}) {
        EXPECT_FALSE(painted(79, y)) << y;
        EXPECT_TRUE(painted(80, y)) << y;
        EXPECT_TRUE(painted(453, y)) << "a third covered, " << y;
        EXPECT_FALSE(painted(454, y)) << y;
    }
    for (const int x : {100, 250, 400}) {
        EXPECT_FALSE(painted(x, 105)) << x;
        EXPECT_TRUE(painted(x, 106)) << "a third covered, " << x;
        EXPECT_TRUE(painted(x, 400)) << "the patch ends on its edge, " << x;
        EXPECT_FALSE(painted(x, 401)) << x;
    }
}

} // namespace
} // namespace PdfRenderTests
