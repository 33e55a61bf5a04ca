// Regression cases against Poppler's own cairo output (pdftocairo) at
// 72 dpi: the PSNR of whole pages must stay above the levels written here,
// a few dB under what the replay reaches today. Skipped without pdftocairo.
#include "CairoReference.h"
#include "RenderFixture.h"
#include "support/ChildProcess.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace PdfRenderTests {
namespace {

struct Case {
    const char* document;
    int page;
    double minimumPsnr; // dB
};

TEST(Fidelity, PagesStayCloseToPopplersCairoOutput) {
    const std::string reference = pdftocairo();
    if (reference.empty()) {
        GTEST_SKIP() << "pdftocairo (poppler-utils) is not installed";
    }
    const Case cases[] = {
        {"forms", 1, 45.0},  {"masks", 1, 45.0},  {"rotated", 1, 38.0},  {"type3", 1, 34.0},
        {"images", 1, 32.0}, {"shapes", 1, 27.0}, {"mesh", 1, 44.0},     {"patterns", 1, 27.0},
        {"glyphs", 1, 60.0}, {"text", 1, 52.0},   {"stdfonts", 1, 41.0},
    };
    const std::string folder = scratchFolder("fidelity");
    for (const Case& c : cases) {
        const std::string pdf = testSetPdf(c.document);
        const std::string page = std::to_string(c.page);
        const ToolResult ours = runTool({"-r", "72", "-f", page, "-l", page, "-singlefile", pdf,
                                         folder + "/ours-" + c.document});
        ASSERT_TRUE(ours.exited && ours.exitCode == 0) << ours.output;
        ASSERT_EQ(runReference(reference, {"-png", "-r", "72", "-f", page, "-l", page,
                                           "-singlefile", pdf, folder + "/ref-" + c.document}),
                  0);
        const std::optional<Raster> mine = readPng(folder + "/ours-" + c.document + ".png");
        const std::optional<Raster> theirs = readPng(folder + "/ref-" + c.document + ".png");
        ASSERT_TRUE(mine && theirs) << c.document;
        EXPECT_NEAR(mine->width, theirs->width, 1) << c.document;
        EXPECT_NEAR(mine->height, theirs->height, 1) << c.document;
        EXPECT_GE(psnr(*mine, *theirs), c.minimumPsnr) << c.document << " page " << c.page;
    }
}

// Ink-weighted centre of a region of a page, in pixels.
struct Centre {
    double x = 0.0;
    double y = 0.0;
};

Centre inkCentre(const Raster& page, int left, int top, int right, int bottom) {
    double sum = 0.0;
    Centre c;
    for (int y = std::max(top, 0); y < std::min(bottom, page.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, page.width); ++x) {
            const double ink = 255.0 - onWhite(page.pixel(x, y), 8);
            sum += ink;
            c.x += ink * x;
            c.y += ink * y;
        }
    }
    if (sum > 0.0) {
        c.x /= sum;
        c.y /= sum;
    }
    return c;
}

TEST(Fidelity, GlyphsLandOnThePixelsOfPopplersCairoOutput) {
    const std::string reference = pdftocairo();
    if (reference.empty()) {
        GTEST_SKIP() << "pdftocairo (poppler-utils) is not installed";
    }
    // The glyphs page: two rows of "H" at 20 points whose origins step by an
    // eighth of a point right and down, (20 + 40.125 i, 250 - 50 row -
    // 0.125 i) in PDF space; row 0 in a font of the FreeType route, row 1 in
    // one that driver strings draw. Each glyph sits on a whole pixel there,
    // rounded as Cairo rounds: its ink centre must be the reference's.
    const std::string pdf = testSetPdf("glyphs");
    const std::string folder = scratchFolder("glyph-pixels");
    for (const int dpi : {72, 150}) {
        const std::string r = std::to_string(dpi);
        const ToolResult ours = runTool({"-r", r, "-singlefile", pdf, folder + "/ours-" + r});
        ASSERT_TRUE(ours.exited && ours.exitCode == 0) << ours.output;
        ASSERT_EQ(
            runReference(reference, {"-png", "-r", r, "-singlefile", pdf, folder + "/ref-" + r}),
            0);
        const std::optional<Raster> mine = readPng(folder + "/ours-" + r + ".png");
        const std::optional<Raster> theirs = readPng(folder + "/ref-" + r + ".png");
        ASSERT_TRUE(mine && theirs);
        const double k = dpi / 72.0;
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 8; ++i) {
                const double x = (20.0 + i * 40 + i / 8.0) * k;
                const double y = (300.0 - (250.0 - row * 50 - i / 8.0)) * k;
                const int left = static_cast<int>(x - 4 * k);
                const int top = static_cast<int>(y - 20 * k);
                const int right = static_cast<int>(x + 20 * k);
                const int bottom = static_cast<int>(y + 6 * k);
                const Centre a = inkCentre(*mine, left, top, right, bottom);
                const Centre b = inkCentre(*theirs, left, top, right, bottom);
                EXPECT_NEAR(a.x, b.x, 0.05) << dpi << " dpi, row " << row << ", glyph " << i;
                EXPECT_NEAR(a.y, b.y, 0.05) << dpi << " dpi, row " << row << ", glyph " << i;
            }
        }
    }
}

} // namespace
} // namespace PdfRenderTests
