// Hand-written documents of the test set: what a page says about masks,
// Type 3 glyphs, recurring forms and page rotation, checked at 72 dpi where
// a point is a pixel (pixel y = page height - PDF y).
#include "RenderFixture.h"

namespace PdfRenderTests {
namespace {

constexpr std::uint32_t kBackdrop = 0xE6E6CC; // the masks page's (0.9, 0.9, 0.8)

TEST(TestSetRender, StencilMaskPaintsTheFillColorWhereItsSamplesAreZero) {
    const std::optional<Raster> page = renderPage(testSetPdf("masks"), 1, scratchFolder("mask1"));
    ASSERT_TRUE(page);
    // 8 x 8 cells of 15 points from (30, 320) down; the band |col - row| <= 1 is painted.
    EXPECT_TRUE(pixelIs(*page, 37, 87, 0xCC1A1A)) << "cell (0, 0)";
    EXPECT_TRUE(pixelIs(*page, 37 + 15 * 4, 87 + 15 * 5, 0xCC1A1A)) << "cell (4, 5)";
    EXPECT_TRUE(pixelIs(*page, 142, 87, kBackdrop)) << "cell (7, 0) is masked out";
    EXPECT_TRUE(pixelIs(*page, 37, 87 + 15 * 6, kBackdrop)) << "cell (0, 6) is masked out";
}

TEST(TestSetRender, ExplicitAndColorKeyMasksHideTheirPixels) {
    const std::optional<Raster> page = renderPage(testSetPdf("masks"), 1, scratchFolder("mask2"));
    ASSERT_TRUE(page);
    // The 4 x 4 image at (170, 200) under the 8 x 8 stencil: image pixel
    // (0, 0) is black and shown, the mask's top-right cell hides (3, 0).
    EXPECT_TRUE(pixelIs(*page, 177, 87, 0x000000)) << "explicit mask, shown";
    EXPECT_TRUE(pixelIs(*page, 283, 87, kBackdrop)) << "explicit mask, hidden";
    // The keyed image at (30, 50): pixels with red 0 and blue 0 vanish.
    EXPECT_TRUE(pixelIs(*page, 45, 245, kBackdrop)) << "key color (0, 0, 0)";
    EXPECT_TRUE(pixelIs(*page, 75, 245, 0x5000FF)) << "pixel (1, 0) = (80, 0, 255)";
}

TEST(TestSetRender, InlineImageIsDrawnAndTheContentAfterItToo) {
    const std::optional<Raster> page = renderPage(testSetPdf("masks"), 1, scratchFolder("mask3"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(pixelIs(*page, 215, 265, 0x202020, 10)) << "inline gray 0x20";
    EXPECT_TRUE(pixelIs(*page, 265, 315, 0x606060, 10)) << "inline gray 0x60";
}

TEST(TestSetRender, Type3GlyphsArePaintedFromTheirProcedures) {
    const std::optional<Raster> page = renderPage(testSetPdf("type3"), 1, scratchFolder("type3"));
    ASSERT_TRUE(page);
    // "abc" at 48 points from (30, 170): a square, a triangle, a ring whose
    // hole (even-odd) stays white.
    EXPECT_TRUE(pixelIs(*page, 42, 118, 0xB33333)) << "square";
    EXPECT_TRUE(pixelIs(*page, 70, 124, 0xB33333)) << "triangle";
    EXPECT_TRUE(pixelIs(*page, 99, 118, 0xFFFFFF)) << "ring hole";
    EXPECT_TRUE(pixelIs(*page, 109, 118, 0xB33333)) << "ring";
}

TEST(TestSetRender, RecurringFormsAppearAtEveryPlacement) {
    const std::optional<Raster> page = renderPage(testSetPdf("forms"), 1, scratchFolder("forms"));
    ASSERT_TRUE(page);
    // 48 badges; (20, 33) of the badge's space is in its blue disc.
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 8; ++col) {
            EXPECT_TRUE(pixelIs(*page, 50 + col * 48, 97 + row * 48, 0x3380CC))
                << "badge " << row << ", " << col;
        }
    }
    // The tile form fills with the color it inherits.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pixelIs(*page, 35 + i * 80, 475, i % 2 ? 0x33B34D : 0xE64D33)) << "tile " << i;
    }
}

TEST(TestSetRender, RotatedPageTurnsTheOutput) {
    const std::optional<Raster> page =
        renderPage(testSetPdf("rotated"), 1, scratchFolder("rotated"));
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->width, 400, 1);
    EXPECT_NEAR(page->height, 500, 1);
    // Rotated a quarter turn clockwise, PDF (x, y) lands on pixel (y, x).
    EXPECT_TRUE(pixelIs(*page, 105, 130, 0xCC4D1A)) << "the rectangle";
    EXPECT_TRUE(pixelIs(*page, 300, 130, 0xFFFFFF)) << "beside it";
}

TEST(TestSetRender, EveryDocumentOfTheSetRenders) {
    const char* names[] = {"shapes",       "gradients", "patterns", "images", "text",
                           "transparency", "mesh",      "stdfonts", "forms",  "masks",
                           "type3",        "rotated",   "glyphs"};
    const std::string folder = scratchFolder("all");
    for (const char* name : names) {
        const ToolResult run = runTool({"-r", "24", testSetPdf(name), folder + "/" + name});
        EXPECT_TRUE(run.exited && run.exitCode == 0) << name << ": " << run.output;
        EXPECT_TRUE(readPng(folder + "/" + name + "-1.png")) << name;
    }
}

} // namespace
} // namespace PdfRenderTests
