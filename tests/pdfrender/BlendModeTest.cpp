// Blend modes and knockout groups, drawn offscreen and composited by the
// client: a blended object takes the colour PDF's blend function gives it
// over the pixels under it (and the result alpha of the basic compositing
// formula), a group painted under a blend mode is blended as a whole, and
// each element of a knockout group replaces what earlier elements left
// under it instead of showing them through.
#include "CairoReference.h"
#include "HandMadePdf.h"
#include "RenderFixture.h"
#include "support/CupsTestServer.h"
#include "support/GhostscriptPages.h"

#include <cstdlib>

namespace PdfRenderTests {
namespace {

struct BlendCase {
    const char* mode;
    // Source 0.9 0.2 0.1 over the backdrop 0.2 0.6 0.8, opaque and at an
    // opacity of 0.6: (1 - a) Cb + a B(Cb, Cs), from the definitions of the
    // blend functions (separable per channel; hue, saturation, colour and
    // luminosity through Lum, Sat and ClipColor).
    std::uint32_t opaque;
    std::uint32_t translucent;
};

const BlendCase kBlendCases[] = {
    {"Normal", 0xE6331A, 0x9E5C61},     {"Multiply", 0x2E1F14, 0x30505E},
    {"Screen", 0xEBADD1, 0xA1A5CF},     {"Overlay", 0x5C5CA3, 0x4B74B4},
    {"Darken", 0x33331A, 0x335C61},     {"Lighten", 0xE699CC, 0x9E99CC},
    {"ColorDodge", 0xFFBFE3, 0xADB0DA}, {"ColorBurn", 0x1C0000, 0x253D52},
    {"HardLight", 0xD63D29, 0x95626A},  {"SoftLight", 0x6674AB, 0x5183B8},
    {"Difference", 0xB266B3, 0x807ABD}, {"Exclusion", 0xBD8FBD, 0x8693C3},
    {"Hue", 0xE05A47, 0x9B737C},        {"Saturation", 0x19A1E5, 0x249EDB},
    {"Color", 0xFF4E34, 0xAD6C71},      {"Luminosity", 0x197FB2, 0x2389BC},
};
constexpr int kModes = static_cast<int>(std::size(kBlendCases));

// Cell i of an 8 x 4 grid of 20 pt cells in the lower right of the page
// (where a printer's margins leave it): the centre of its 14 pt square, in
// page pixels at 72 dpi (y down).
int cellX(int i) {
    return 40 + (i % 8) * 20 + 10;
}
int cellY(int i) {
    return 100 + (i / 8) * 20 + 10;
}

std::string blendTablePdf() {
    std::string content = "0.2 0.6 0.8 rg 0 0 200 200 re f\n";
    std::string states;
    std::vector<std::string> objects;
    for (int i = 0; i < 2 * kModes; ++i) {
        const int mode = i / 2;
        const bool translucent = i % 2 == 1;
        content += "q /S" + std::to_string(i) + " gs 0.9 0.2 0.1 rg " +
                   std::to_string(cellX(i) - 7) + " " + std::to_string(200 - cellY(i) - 7) +
                   " 14 14 re f Q\n";
        states += "/S" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R ";
        objects.push_back(std::string("<< /Type /ExtGState /BM /") + kBlendCases[mode].mode +
                          (translucent ? " /ca 0.6" : "") + " >>");
    }
    return handMadePdf(content, "<< /ExtGState << " + states + ">> >>", objects);
}

::testing::AssertionResult near(const Raster& page, int x, int y, std::uint32_t rgb,
                                int tolerance) {
    return pixelIs(page, x, y, rgb, tolerance);
}

TEST(BlendModes, EachModeGivesTheColourOfItsBlendFunctionOverTheBackdrop) {
    const std::string folder = scratchFolder("blend-table");
    writeBytes(folder + "/in.pdf", blendTablePdf());
    const ToolResult run =
        runTool({"-r", "72", "-verbose", "-singlefile", folder + "/in.pdf", folder + "/ours"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    // Every square but the two Normal ones is blended offscreen.
    EXPECT_NE(run.output.find("blend modes by raster fallback: 30\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("blend modes painted as Normal"), std::string::npos) << run.output;
    const std::optional<Raster> ours = readPng(folder + "/ours.png");
    ASSERT_TRUE(ours);
    std::optional<Raster> theirs;
    if (!pdftocairo().empty()) {
        ASSERT_EQ(runReference(pdftocairo(), {"-png", "-r", "72", "-singlefile", folder + "/in.pdf",
                                              folder + "/ref"}),
                  0);
        theirs = readPng(folder + "/ref.png");
        ASSERT_TRUE(theirs);
    }
    for (int i = 0; i < 2 * kModes; ++i) {
        const BlendCase& c = kBlendCases[i / 2];
        const std::uint32_t expected = i % 2 == 0 ? c.opaque : c.translucent;
        const char* what = i % 2 == 0 ? " opaque" : " at opacity 0.6";
        // Colours are bytes before they are blended: a few levels apart.
        EXPECT_TRUE(near(*ours, cellX(i), cellY(i), expected, 3)) << c.mode << what;
        if (theirs) {
            EXPECT_TRUE(near(*theirs, cellX(i), cellY(i), expected, 3))
                << "pdftocairo, " << c.mode << what;
        }
    }
    // The backdrop between the squares is untouched.
    EXPECT_TRUE(near(*ours, 2, 2, 0x3399CC, 2));
}

// The printer's page has no pixels to read: the page is drawn into a raster
// at the printer's resolution and blended there, as on a raster page.
// Ghostscript, an independent interpreter, reads the printed page back.
class BlendPrint : public ::testing::Test {
protected:
    void SetUp() override { server = TestSupport::cupsTestServerForTest(); }
    TestSupport::CupsTestServer* server = nullptr;
};

TEST_F(BlendPrint, PrintedPagesBlendAsRasterPagesDo) {
    if (!TestSupport::ghostscriptInstalled()) {
        GTEST_SKIP() << "Ghostscript is not installed";
    }
    const std::string folder = scratchFolder("blend-print");
    writeBytes(folder + "/in.pdf", blendTablePdf());
    const std::string job = folder + "/job.ps";
    const ToolResult run = runTool({"-print", "-printer", TestSupport::CupsTestServer::PrinterQueue,
                                    "-verbose", "-print-to-file", job, folder + "/in.pdf"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    EXPECT_NE(run.output.find("blend modes by raster fallback: 30\n"), std::string::npos)
        << run.output;
    const TestSupport::ProcessResult gs = TestSupport::runProcess(
        {"/usr/bin/gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r72",
         "-sOutputFile=" + folder + "/gs.png", job});
    ASSERT_TRUE(gs.exited && gs.exitCode == 0) << gs.output;
    const std::optional<Raster> sheet = readPng(folder + "/gs.png");
    ASSERT_TRUE(sheet);
    // The page lands where the printer puts it, its top left corner cut by
    // the margins: its bottom right corner is the last pixel of the
    // backdrop's colour.
    int right = -1, bottom = -1;
    for (int y = 0; y < sheet->height; ++y) {
        for (int x = 0; x < sheet->width; ++x) {
            if (pixelIs(*sheet, x, y, 0x3399CC, 4)) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "no backdrop on the printed sheet";
    const int left = right + 1 - 200;
    const int top = bottom + 1 - 200;
    for (int i = 0; i < 2 * kModes; ++i) {
        const BlendCase& c = kBlendCases[i / 2];
        EXPECT_TRUE(
            near(*sheet, left + cellX(i), top + cellY(i), i % 2 == 0 ? c.opaque : c.translucent, 4))
            << c.mode << (i % 2 == 0 ? " opaque" : " at opacity 0.6");
    }
}

TEST(BlendModes, OnlyPagesThatSetABlendingStateAreDrawnIntoARaster) {
    // Both pages' resources hold a state that multiplies (documents share
    // one dictionary of states between their pages); only the second sets it.
    const std::string resources = "<< /ExtGState << /M 5 0 R >> >>";
    const std::vector<std::string> state = {"<< /Type /ExtGState /BM /Multiply >>"};
    const struct {
        const char* name;
        std::string pdf;
        bool blends;
    } cases[] = {
        {"unused", handMadePdf("1 0 0 rg 20 20 100 100 re f", resources, state), false},
        {"used",
         handMadePdf("1 0 0 rg 20 20 100 100 re f /M gs 0 0 1 rg 60 60 100 100 re f", resources,
                     state),
         true},
    };
    for (const auto& c : cases) {
        const std::string folder = scratchFolder(std::string("blend-page-") + c.name);
        writeBytes(folder + "/in.pdf", c.pdf);
        const ToolResult run =
            runTool({"-r", "72", "-verbose", "-singlefile", folder + "/in.pdf", folder + "/page"});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        EXPECT_EQ(run.output.find("pages drawn into a raster for blend modes: 1\n") !=
                      std::string::npos,
                  c.blends)
            << c.name << ":\n"
            << run.output;
        const std::optional<Raster> page = readPng(folder + "/page.png");
        ASSERT_TRUE(page) << c.name;
        // Blue multiplied over red is black; over white, blue.
        EXPECT_TRUE(pixelIs(*page, 100, 100, c.blends ? 0x000000 : 0xFF0000, 3)) << c.name;
        if (c.blends) {
            EXPECT_TRUE(pixelIs(*page, 150, 50, 0x0000FF, 3)) << c.name;
        }
    }
}

struct GroupProbe {
    int x, y; // page pixels at 72 dpi, y down
    std::uint32_t rgb;
    const char* what;
};

struct GroupCase {
    const char* name;
    std::string pdf;
    const char* counted;
    std::vector<GroupProbe> probes;
};

std::vector<GroupCase> groupCases() {
    // A cyan backdrop; a group of a red square under a yellow one, painted
    // under Multiply: the group as a whole is multiplied, so that their
    // overlap is yellow times cyan (green), not red times cyan (black).
    GroupCase blendedGroup{
        "blended-group",
        handMadePdf("0 1 1 rg 0 0 200 200 re f q /M gs /G Do Q",
                    "<< /ExtGState << /M 5 0 R >> /XObject << /G 6 0 R >> >>",
                    {"<< /Type /ExtGState /BM /Multiply >>",
                     formXObject("0 0 200 200", "/Group << /S /Transparency /I true >>",
                                 "1 0 0 rg 20 20 100 100 re f 1 1 0 rg 80 80 100 100 re f")}),
        "blend modes by raster fallback: 1\n",
        {{50, 150, 0x000000, "red alone, times cyan"},
         {100, 100, 0x00FF00, "the overlap: yellow times cyan"},
         {150, 50, 0x00FF00, "yellow alone, times cyan"},
         {10, 10, 0x00FFFF, "the backdrop"}}};
    // A blue backdrop; a knockout group of a red and a green square, both
    // at opacity 0.5: where they overlap the green replaces the red and
    // shows over the blue alone.
    GroupCase knockout{
        "knockout",
        handMadePdf("0 0 1 rg 0 0 200 200 re f q /K Do Q", "<< /XObject << /K 5 0 R >> >>",
                    {formXObject("0 0 200 200",
                                 "/Group << /S /Transparency /K true >> /Resources << "
                                 "/ExtGState << /H 6 0 R >> >>",
                                 "q /H gs 1 0 0 rg 20 20 100 100 re f 0 1 0 rg 80 80 100 100 "
                                 "re f Q"),
                     "<< /Type /ExtGState /ca 0.5 /CA 0.5 >>"}),
        "knockout elements by raster fallback: 2\n",
        {{50, 150, 0x800080, "red alone over blue"},
         {100, 100, 0x008080, "the overlap: green alone over blue"},
         {150, 50, 0x008080, "green alone over blue"},
         {10, 10, 0x0000FF, "the backdrop"}}};
    // The same, the green painted as a nested plain group of two green
    // squares at opacity 0.5: inside it they stack as usual, and the nested
    // group as a whole knocks out the red.
    GroupCase nested{
        "knockout-nested",
        handMadePdf("0 0 1 rg 0 0 200 200 re f q /K Do Q", "<< /XObject << /K 5 0 R >> >>",
                    {formXObject("0 0 200 200",
                                 "/Group << /S /Transparency /K true >> /Resources << "
                                 "/ExtGState << /H 6 0 R >> /XObject << /N 7 0 R >> >>",
                                 "q /H gs 1 0 0 rg 20 20 100 100 re f Q /N Do"),
                     "<< /Type /ExtGState /ca 0.5 /CA 0.5 >>",
                     formXObject("0 0 200 200",
                                 "/Group << /S /Transparency >> /Resources << /ExtGState << "
                                 "/H 6 0 R >> >>",
                                 "q /H gs 0 1 0 rg 80 80 100 100 re f 100 60 60 60 re f Q")}),
        "knockout elements by raster fallback: 2\n",
        {{50, 150, 0x800080, "red alone over blue"},
         {90, 110, 0x008080, "one green over the red: green over blue only"},
         {110, 100, 0x00BF40, "two greens over the red: their stack over blue only"},
         {150, 50, 0x008080, "one green alone"}}};
    // A blue backdrop; a knockout group of an opaque white square and, in
    // its middle, a square at opacity 0: that one cuts a hole through the
    // white down to the group's empty backdrop, and the blue shows.
    GroupCase hole{
        "knockout-hole",
        handMadePdf("0 0 1 rg 0 0 200 200 re f q /K Do Q", "<< /XObject << /K 5 0 R >> >>",
                    {formXObject("0 0 200 200",
                                 "/Group << /S /Transparency /K true >> /Resources << "
                                 "/ExtGState << /Z 6 0 R >> >>",
                                 "1 1 1 rg 20 20 160 160 re f q /Z gs 1 0 0 rg 60 60 80 80 re f Q"),
                     "<< /Type /ExtGState /ca 0 /CA 0 >>"}),
        "knockout elements by raster fallback: 2\n",
        {{40, 40, 0xFFFFFF, "the white square"},
         {100, 100, 0x0000FF, "the hole: the backdrop"},
         {10, 10, 0x0000FF, "outside the group"}}};
    return {blendedGroup, knockout, nested, hole};
}

TEST(BlendModes, GroupsBlendAsAWholeAndKnockoutElementsReplaceEarlierOnes) {
    for (const GroupCase& c : groupCases()) {
        const std::string folder = scratchFolder(std::string("blend-") + c.name);
        writeBytes(folder + "/in.pdf", c.pdf);
        const ToolResult run =
            runTool({"-r", "72", "-verbose", "-singlefile", folder + "/in.pdf", folder + "/page"});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        EXPECT_NE(run.output.find(c.counted), std::string::npos) << c.name << ":\n" << run.output;
        const std::optional<Raster> page = readPng(folder + "/page.png");
        ASSERT_TRUE(page) << c.name;
        for (const GroupProbe& p : c.probes) {
            EXPECT_TRUE(pixelIs(*page, p.x, p.y, p.rgb, 3)) << c.name << ": " << p.what;
        }
    }
}

} // namespace
} // namespace PdfRenderTests
