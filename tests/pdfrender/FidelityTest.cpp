// Regression cases against Poppler's own cairo output (pdftocairo) at
// 72 dpi: the PSNR of whole pages must stay above the levels written here,
// a few dB under what the replay reaches today. Skipped without pdftocairo.
#include "RenderFixture.h"

#include <cmath>
#include <filesystem>

namespace PdfRenderTests {
namespace {

std::uint32_t onWhite(std::uint32_t argb, int shift) {
    const std::uint32_t a = argb >> 24;
    const std::uint32_t c = (argb >> shift) & 0xFF;
    return (c * a + 255 * (255 - a) + 127) / 255;
}

// PSNR over RGB composited on white, on the area both images cover.
double psnr(const Raster& a, const Raster& b) {
    const int w = std::min(a.width, b.width);
    const int h = std::min(a.height, b.height);
    double squares = 0.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (const int shift : {16, 8, 0}) {
                const double d = static_cast<double>(onWhite(a.at(x, y), shift)) -
                                 static_cast<double>(onWhite(b.at(x, y), shift));
                squares += d * d;
            }
        }
    }
    const double mse = squares / (3.0 * w * h);
    return mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;
}

std::string pdftocairo() {
    for (const char* path : {"/usr/bin/pdftocairo", "/usr/local/bin/pdftocairo"}) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return {};
}

int runReference(const std::string& tool, const std::vector<std::string>& args) {
    std::string command = tool;
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    return std::system((command + " 2>/dev/null").c_str());
}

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
        {"forms", 1, 45.0},  {"masks", 1, 45.0},  {"rotated", 1, 38.0}, {"type3", 1, 34.0},
        {"images", 1, 32.0}, {"shapes", 1, 27.0}, {"mesh", 1, 27.0},    {"patterns", 1, 27.0},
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

} // namespace
} // namespace PdfRenderTests
