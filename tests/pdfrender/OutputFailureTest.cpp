// Outputs that cannot be written or pages that cannot be drawn: the run says
// which file or page and why, exits with the documented code, keeps every
// page that was drawn, and leaves no truncated or empty file behind.
#include "RenderFixture.h"

#include "PdfWriter.h"

#include <unistd.h>

#include <filesystem>
#include <set>

namespace PdfRenderTests {
namespace {

// A document of pages with the given media box sides (points), each half
// filled with red from its lower left corner.
std::string pagesPdf(const std::vector<std::pair<double, double>>& sides) {
    Samples::PdfWriter pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string kids;
    for (const auto& [w, h] : sides) {
        const int page = pdf.reserve();
        const std::string box = std::to_string(w) + " " + std::to_string(h);
        const int content = pdf.stream("", "1 0 0 rg 0 0 " + std::to_string(w / 2) + " " +
                                               std::to_string(h / 2) + " re f\n");
        pdf.object("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 " + box +
                       "] /Contents " + std::to_string(content) + " 0 R >>",
                   page);
        kids += std::to_string(page) + " 0 R ";
    }
    pdf.object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(sides.size()) +
                   " >>",
               tree);
    pdf.object("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>", catalog);
    return pdf.finish(catalog);
}

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        text += n + " ";
    }
    return text;
}

// A limit on file sizes fails writes as a full disk does (EFBIG instead of
// ENOSPC). Every format stops at the first page it cannot write, with exit
// 2 and the file's name and the reason; the pages before it are complete,
// an older file under the failed page's name is left as it was, and no part
// of any later page is left.
TEST(FailedWrites, StopAtTheFirstWithExit2AndLeaveNoPart) {
    const std::string folder = scratchFolder("failed-writes");
    // A page small enough for the limit, then pages that exceed it.
    const std::string pdf = folder + "/doc.pdf";
    writeBytes(pdf, pagesPdf({{8, 8}, {600, 800}, {600, 800}, {600, 800}}));
    struct Case {
        const char* format;
        const char* extension;
    };
    const Case cases[] = {
        {"-png", "png"}, {"-tiff", "tif"}, {"-jpeg", "jpg"}, {"-bmp", "bmp"}, {"-gif", "gif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = folder + "/" + c.extension;
        std::filesystem::create_directories(out);
        const std::string older = out + "/p-2." + c.extension;
        writeBytes(older, "an older file");
        const ToolResult run =
            runTool({"-r", "150", c.format, pdf, out + "/p"}, ToolLaunch{"", 2000});
        ASSERT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(older + ": cannot be written: File too large"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("p-3"), std::string::npos) << run.output;
        const std::set<std::string> expected{std::string("p-1.") + c.extension,
                                             std::string("p-2.") + c.extension};
        EXPECT_EQ(filesIn(out), expected) << joined(filesIn(out));
        EXPECT_TRUE(readBytes(older) == "an older file") << "the older file was replaced";
    }
    EXPECT_TRUE(readPng(folder + "/png/p-1.png"));
    EXPECT_EQ(readTiffPages(folder + "/tif/p-1.tif").size(), 1u);

    // One multi-page file: nothing of it is left.
    const std::string multi = folder + "/multi";
    std::filesystem::create_directories(multi);
    const ToolResult run =
        runTool({"-r", "150", "-multipage", pdf, multi + "/m"}, ToolLaunch{"", 2000});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(multi + "/m.tif: cannot be written: File too large"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(filesIn(multi).empty()) << joined(filesIn(multi));
}

// A full standard output (/dev/full) and one whose reader has gone (a pipe
// with its reading end closed): exit 2 with the system's reason, not a
// death by SIGPIPE.
TEST(FailedWrites, AnUnwritableStandardOutputExitsWith2AndSaysWhy) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const std::string closedPipe = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    const std::pair<std::string, const char*> outputs[] = {{"/dev/full", "No space left on device"},
                                                           {closedPipe, "Broken pipe"}};
    for (const auto& [output, reason] : outputs) {
        for (const char* mode : {"-singlefile", "-multipage"}) {
            SCOPED_TRACE(output + " " + mode);
            const ToolResult run =
                runTool({"-r", "36", mode, samplePdf(), "-"}, ToolLaunch{output, -1});
            ASSERT_TRUE(run.exited) << "signal " << run.signal;
            EXPECT_EQ(run.exitCode, 2) << run.output;
            EXPECT_NE(run.output.find(std::string("standard output: cannot be written: ") + reason),
                      std::string::npos)
                << run.output;
        }
    }
    close(pipeEnds[1]);
}

// Page 2 is too large for a page bitmap at this resolution. Per-page files
// keep pages 1, 3 and 4 and leave no file for page 2; one multi-page TIFF
// keeps them as its three frames; both name page 2 alone and exit 4.
TEST(FailedPages, ABadPageIsNamedAndEveryOtherPageKept) {
    const std::string folder = scratchFolder("bad-page");
    const std::string pdf = folder + "/doc.pdf";
    writeBytes(pdf, pagesPdf({{100, 100}, {14000, 14000}, {100, 200}, {100, 300}}));
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        const std::string out = folder + "/j" + jobs;
        std::filesystem::create_directories(out);
        const ToolResult pages = runTool({"-j", jobs, "-r", "500", pdf, out + "/p"});
        ASSERT_TRUE(pages.exited);
        EXPECT_EQ(pages.exitCode, 4) << pages.output;
        EXPECT_NE(pages.output.find("page 2:"), std::string::npos) << pages.output;
        const std::set<std::string> expected{"p-1.png", "p-3.png", "p-4.png", "m.tif"};

        const ToolResult multi = runTool({"-j", jobs, "-r", "500", "-multipage", pdf, out + "/m"});
        ASSERT_TRUE(multi.exited);
        EXPECT_EQ(multi.exitCode, 4) << multi.output;
        EXPECT_NE(multi.output.find("page 2:"), std::string::npos) << multi.output;
        EXPECT_EQ(multi.output.find("page 3"), std::string::npos) << multi.output;
        EXPECT_EQ(multi.output.find("page 4"), std::string::npos) << multi.output;
        EXPECT_EQ(filesIn(out), expected) << joined(filesIn(out));
        const std::vector<Raster> frames = readTiffPages(out + "/m.tif");
        ASSERT_EQ(frames.size(), 3u);
        // 500 dpi: 100 points are 694.4 pixels, drawn on 695.
        EXPECT_EQ(frames[0].height, 695);
        EXPECT_EQ(frames[1].height, 1389);
        EXPECT_EQ(frames[2].height, 2084);
    }
}

// A page below one pixel is drawn on one pixel and resampled to the target
// size like any other page.
TEST(FailedPages, APageBelowOnePixelIsResampledToTheTarget) {
    const std::string folder = scratchFolder("tiny-page");
    const std::string pdf = folder + "/tiny.pdf";
    writeBytes(pdf, pagesPdf({{0.1, 0.1}}));
    const ToolResult plain = runTool({"-singlefile", pdf, folder + "/plain"});
    ASSERT_TRUE(plain.exited && plain.exitCode == 0) << plain.output;
    const ToolResult scaled = runTool({"-singlefile", "-scale-to", "4", pdf, folder + "/scaled"});
    ASSERT_TRUE(scaled.exited);
    EXPECT_EQ(scaled.exitCode, 0) << scaled.output;
    const std::optional<Raster> image = readPng(folder + "/scaled.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 4);
}

} // namespace
} // namespace PdfRenderTests
