// The bundled sample through the tool: every page as a file of the right
// size, geometry where the document puts it, all formats readable by their
// own decoders.
#include "RenderFixture.h"

#include <array>

namespace PdfRenderTests {
namespace {

// Page sizes of the sample in points (= pixels at 72 dpi).
constexpr std::array<std::pair<int, int>, 6> kSamplePages{
    {{595, 842}, {792, 612}, {792, 612}, {420, 595}, {595, 842}, {300, 300}}};

class SampleRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new std::string(scratchFolder("sample-png"));
        result = new ToolResult(runTool({"-r", "72", samplePdf(), *folder + "/sample"}));
    }
    static void TearDownTestSuite() {
        delete folder;
        delete result;
    }
    static std::string* folder;
    static ToolResult* result;
};

std::string* SampleRender::folder = nullptr;
ToolResult* SampleRender::result = nullptr;

TEST_F(SampleRender, WritesOnePngPerPageAtThePageSize) {
    ASSERT_TRUE(result->exited) << "signal " << result->signal;
    ASSERT_EQ(result->exitCode, 0) << result->output;
    for (std::size_t i = 0; i < kSamplePages.size(); ++i) {
        const std::string name = *folder + "/sample-" + std::to_string(i + 1) + ".png";
        const std::optional<Raster> page = readPng(name);
        ASSERT_TRUE(page) << name;
        // The bitmap context truncates; a size may lose its last pixel.
        EXPECT_NEAR(page->width, kSamplePages[i].first, 1) << name;
        EXPECT_NEAR(page->height, kSamplePages[i].second, 1) << name;
    }
    EXPECT_FALSE(fileExists(*folder + "/sample-7.png"));
}

TEST_F(SampleRender, ShapesPageFillsByTheDocumentsRules) {
    const std::optional<Raster> page = readPng(*folder + "/sample-1.png");
    ASSERT_TRUE(page);
    EXPECT_TRUE(pixelIs(*page, 100, 120, 0xD93333)) << "red rectangle";
    EXPECT_TRUE(pixelIs(*page, 240, 120, 0x339940)) << "green circle";
    EXPECT_TRUE(pixelIs(*page, 580, 830, 0xFFFFFF)) << "background";
    // The same star: nonzero fills its centre, even-odd leaves it open.
    EXPECT_TRUE(pixelIs(*page, 370, 120, 0xF2B31A)) << "nonzero star centre";
    EXPECT_TRUE(pixelIs(*page, 490, 120, 0xFFFFFF)) << "even-odd star centre";
    EXPECT_TRUE(pixelIs(*page, 490, 82, 0x3366E6)) << "even-odd star point";
}

TEST_F(SampleRender, ClipsLetThroughOnlyTheirInterior) {
    const std::optional<Raster> page = readPng(*folder + "/sample-1.png");
    ASSERT_TRUE(page);
    // Two overlapping circles clipped with the nonzero rule: the overlap is
    // inside, so is each circle; the stripes' corner outside both is not.
    EXPECT_TRUE(pixelIs(*page, 105, 540, 0xE64D33)) << "stripe in the left circle";
    EXPECT_TRUE(pixelIs(*page, 245, 540, 0x1A4DCC)) << "stripe in the overlap";
    EXPECT_TRUE(pixelIs(*page, 65, 450, 0xFFFFFF)) << "stripe outside the clip";
    // An even-odd ring: the rotated bar shows in the ring, not in the hole.
    EXPECT_TRUE(pixelIs(*page, 510, 540, 0xE67319)) << "bar in the ring";
    EXPECT_TRUE(pixelIs(*page, 450, 540, 0xFFFFFF)) << "bar in the hole";
}

TEST_F(SampleRender, SampledRadialShadingPadsToItsColors) {
    const std::optional<Raster> page = readPng(*folder + "/sample-2.png");
    ASSERT_TRUE(page);
    // The focal gradient ends in (0.2, 0.1, 0.5) and pads to the corners.
    EXPECT_TRUE(pixelIs(*page, 443, 403, 0x33197F, 10)) << "padded corner";
    EXPECT_TRUE(pixelIs(*page, 677, 587, 0x33197F, 10)) << "padded corner";
    const std::uint32_t nearFocus = page->pixel(522, 471) & 0xFFFFFF;
    EXPECT_GT(nearFocus & 0xFF, 200u) << "near the focus the gradient is almost white";
}

TEST_F(SampleRender, ImagesLandOnTheirRectangles) {
    const std::optional<Raster> page = readPng(*folder + "/sample-4.png");
    ASSERT_TRUE(page);
    // The 64 x 48 image scaled to 160 x 120 at (40, 70): its pixel (x, y)
    // has red 255 x / 63 and green 255 y / 47. Sample the middle of pixels
    // (8, 8) and (56, 40), 2.5 page pixels per image pixel.
    auto expected = [](int x, int y) {
        const std::uint32_t r = static_cast<std::uint32_t>(255 * x / 63);
        const std::uint32_t g = static_cast<std::uint32_t>(255 * y / 47);
        const std::uint32_t b = ((x / 8 + y / 8) % 2) ? 220u : 40u;
        return (r << 16) | (g << 8) | b;
    };
    EXPECT_TRUE(pixelIs(*page, 40 + 21, 70 + 21, expected(8, 8), 12));
    EXPECT_TRUE(pixelIs(*page, 40 + 141, 70 + 101, expected(56, 40), 12));
    EXPECT_TRUE(pixelIs(*page, 30, 60, 0xFFFFFF)) << "left of the image";
}

TEST(SampleFormats, MultipageTiffHoldsEveryPageAsAFrame) {
    const std::string folder = scratchFolder("sample-tiff");
    const ToolResult run = runTool({"-r", "36", "-multipage", samplePdf(), folder + "/sample"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const std::vector<Raster> frames = readTiffPages(folder + "/sample.tif");
    ASSERT_EQ(frames.size(), kSamplePages.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].width, kSamplePages[i].first / 2, 1) << "frame " << i;
        EXPECT_NEAR(frames[i].height, kSamplePages[i].second / 2, 1) << "frame " << i;
    }
    // The red rectangle of page 1 at half the resolution.
    EXPECT_TRUE(pixelIs(frames[0], 50, 60, 0xD93333));
}

TEST(SampleFormats, JpegPageDecodesAtTheRequestedSize) {
    const std::string folder = scratchFolder("sample-jpeg");
    const ToolResult run = runTool({"-jpeg", "-jpegopt", "quality=95", "-r", "72", "-f", "4", "-l",
                                    "4", samplePdf(), folder + "/p"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const std::optional<Raster> page = readJpeg(folder + "/p-4.jpg");
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->width, 420, 1);
    EXPECT_NEAR(page->height, 595, 1);
}

TEST(SampleFormats, TargetSizeResamplesThePage) {
    const std::string folder = scratchFolder("sample-scaled");
    const ToolResult run = runTool(
        {"-scale-to-x", "200", "-scale-to-y", "-1", "-singlefile", samplePdf(), folder + "/first"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const std::optional<Raster> page = readPng(folder + "/first.png");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 200);
    EXPECT_NEAR(page->height, 200 * 842 / 595, 1);
}

TEST(SampleFormats, TransparentBackgroundLeavesUnpaintedPixelsClear) {
    const std::string folder = scratchFolder("sample-transparent");
    const ToolResult run =
        runTool({"-transp", "-r", "36", "-singlefile", samplePdf(), folder + "/clear"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const std::optional<Raster> page = readPng(folder + "/clear.png");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixel(290, 415) >> 24, 0u) << "the bottom corner was never painted";
    EXPECT_EQ(page->pixel(50, 60) >> 24, 255u) << "the red rectangle is opaque";
}

} // namespace
} // namespace PdfRenderTests
