/*
 * Renders one page with the tool under test and with pdftocairo, and loads both pictures for
 * comparison. renderBoth takes the reference program's path from pdftocairo and starts it through
 * runReference; it does not test for an empty path, so callers must make sure first that the
 * program is installed.
 */
#include "CairoReference.h"

#include "ToolRun.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace PdfRenderTests {

std::string pdftocairo() {
    for (const char* path : {"/usr/bin/pdftocairo", "/usr/local/bin/pdftocairo"}) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return {};
}

// Its exit code; -1 when it crashed or was killed at the runner's bound.
int runReference(const std::string& tool, const std::vector<std::string>& args) {
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), args.begin(), args.end());
    const TestSupport::ProcessResult run = TestSupport::runProcess(argv);
    return run.exited ? run.exitCode : -1;
}

bool renderBoth(const std::string& pdf, int page, int dpi, const std::string& folder,
                const std::string& name, Raster& ours, Raster& theirs) {
    const std::string p = std::to_string(page);
    const std::string r = std::to_string(dpi);
    const ToolResult run =
        runTool({"-r", r, "-f", p, "-l", p, "-singlefile", pdf, folder + "/ours-" + name});
    // EXPECT is used because the fatal ASSERT macros need a function returning void; the missing
    // picture is handled below instead, with ours and theirs left untouched.
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;
    EXPECT_EQ(runReference(pdftocairo(), {"-png", "-r", r, "-f", p, "-l", p, "-singlefile", pdf,
                                          folder + "/ref-" + name}),
              0);
    std::optional<Raster> a = readPng(folder + "/ours-" + name + ".png");
    std::optional<Raster> b = readPng(folder + "/ref-" + name + ".png");
    EXPECT_TRUE(a && b) << name;
    if (!a || !b) {
        return false;
    }
    ours = std::move(*a);
    theirs = std::move(*b);
    return true;
}

double inkIn(const Raster& page, int left, int top, int right, int bottom) {
    double sum = 0.0;
    // The right and bottom bounds are exclusive and the rectangle is clamped to the page, so one
    // wholly outside gives 0.
    for (int y = std::max(top, 0); y < std::min(bottom, page.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, page.width); ++x) {
            sum += 255.0 - onWhite(page.pixel(x, y), 8);
        }
    }
    return sum;
}

} // namespace PdfRenderTests
