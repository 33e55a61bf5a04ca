// Text of the test set's glyphs page at 72 dpi (one pixel per point, pixel
// y = 300 - PDF y): glyphs keep the matrix the document gives them, turned,
// slanted or stretched, and raster pages have Poppler's pixel sizes.
#include "RenderFixture.h"

#include <algorithm>
#include <cmath>

namespace PdfRenderTests {
namespace {

// How much ink a pixel holds, 0 (white) to 1.
double ink(const Raster& page, int x, int y) {
    const std::uint32_t p = page.pixel(x, y);
    const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    return (765.0 - sum) / 765.0;
}

struct Region {
    int left, top, right, bottom; // pixels, right and bottom excluded
};

// The rows of the region that hold ink.
std::pair<int, int> inkedRows(const Raster& page, const Region& r) {
    int first = r.bottom;
    int last = r.top - 1;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (ink(page, x, y) > 0.1) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    return {first, last};
}

// Ink-weighted centre x of the rows [top, bottom).
double centreOfRows(const Raster& page, const Region& r, int top, int bottom) {
    double sum = 0.0;
    double weighted = 0.0;
    for (int y = top; y < bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            sum += ink(page, x, y);
            weighted += ink(page, x, y) * x;
        }
    }
    return sum > 0.0 ? weighted / sum : -1.0;
}

// How far a bar leans: the horizontal shift of its middle per pixel of
// height, measured on bands at a quarter and three quarters of its height
// (away from its ends), positive when the top lies to the right.
double lean(const Raster& page, const Region& r) {
    const auto [top, bottom] = inkedRows(page, r);
    const int h = bottom - top + 1;
    const int upper = top + h / 4;
    const int lower = top + 3 * h / 4;
    const double up = centreOfRows(page, r, upper - 2, upper + 3);
    const double down = centreOfRows(page, r, lower - 2, lower + 3);
    return (up - down) / (lower - upper);
}

// Width of the ink in pixels, edges counted by their coverage: the sum over
// the columns of each column's darkest pixel.
double inkWidth(const Raster& page, const Region& r) {
    double width = 0.0;
    for (int x = r.left; x < r.right; ++x) {
        double most = 0.0;
        for (int y = r.top; y < r.bottom; ++y) {
            most = std::max(most, ink(page, x, y));
        }
        width += most;
    }
    return width;
}

TEST(TextGeometry, GlyphsKeepTheirTurnSlantAndHorizontalScaling) {
    const std::optional<Raster> page =
        renderPage(testSetPdf("glyphs"), 1, scratchFolder("glyph-geometry"));
    ASSERT_TRUE(page);
    // Bars ("I", 40 points) from baselines at PDF y 60: upright at x 30,
    // turned 30 degrees counter-clockwise at 100, slanted by 0.5 at 160.
    EXPECT_NEAR(lean(*page, {20, 190, 60, 250}), 0.0, 0.03) << "upright";
    EXPECT_NEAR(lean(*page, {70, 190, 140, 250}), -std::tan(30.0 * 3.14159265 / 180.0), 0.03)
        << "turned: the top leans left";
    EXPECT_NEAR(lean(*page, {150, 190, 200, 250}), 0.5, 0.03) << "slanted: the top leans right";

    // "H" at 30 points, horizontal scaling 100 at x 230 and 200 at x 280.
    const Region plain{225, 200, 272, 250};
    const Region stretched{275, 200, 340, 250};
    EXPECT_NEAR(inkWidth(*page, stretched) / inkWidth(*page, plain), 2.0, 0.04);
    const auto [plainTop, plainBottom] = inkedRows(*page, plain);
    const auto [wideTop, wideBottom] = inkedRows(*page, stretched);
    EXPECT_EQ(wideTop, plainTop) << "horizontal scaling keeps the height";
    EXPECT_EQ(wideBottom, plainBottom);
}

TEST(TextGeometry, OnlyGlyphsThatDrawTextCannotSetAreFilledAsOutlines) {
    const std::string folder = scratchFolder("glyph-routes");
    const ToolResult run =
        runTool({"-r", "72", "-verbose", testSetPdf("glyphs"), folder + "/page"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    // The turned and the slanted bar, the stretched "H"; the sixteen upright
    // glyphs of the rows and the upright bar and "H" go through drawText.
    EXPECT_NE(run.output.find("glyphs filled as outlines: 3\n"), std::string::npos) << run.output;
}

TEST(TextGeometry, RasterPagesHavePopplersPixelSizes) {
    struct Case {
        const char* document;
        const char* dpi;
        int width, height;
    };
    // Sides in pixels are points x dpi / 72 rounded up, whole ones kept.
    const Case cases[] = {
        {"forms", "96", 614, 800},                                  // 460 x 600 points
        {"forms", "300", 1917, 2500}, {"stdfonts", "96", 400, 400}, // 300 x 300: exactly 400
        {"rotated", "96", 534, 667},                                // 500 x 400 turned a quarter
        {"type3", "150", 834, 625},                                 // 400 x 300
    };
    const std::string folder = scratchFolder("page-sizes");
    for (const Case& c : cases) {
        const std::string root = folder + "/" + c.document + "-" + c.dpi;
        const ToolResult run = runTool({"-r", c.dpi, "-singlefile", testSetPdf(c.document), root});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        const std::optional<Raster> page = readPng(root + ".png");
        ASSERT_TRUE(page) << c.document;
        EXPECT_EQ(page->width, c.width) << c.document << " at " << c.dpi;
        EXPECT_EQ(page->height, c.height) << c.document << " at " << c.dpi;
    }
}

} // namespace
} // namespace PdfRenderTests
