#pragma once

#include "ImageFiles.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace PdfRenderTests {

// The bundled sample and the test set, written by the build.
inline std::string samplePdf() {
    return PLENZO_SAMPLE_PDF;
}
inline std::string testSetPdf(const std::string& name) {
    return std::string(PLENZO_TESTSET_DIR) + "/" + name + ".pdf";
}

// Asserts that the pixel is within tolerance of the color (0xRRGGBB) in
// every channel and fully opaque.
inline ::testing::AssertionResult pixelIs(const Raster& raster, int x, int y, std::uint32_t rgb,
                                          int tolerance = 8) {
    if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) {
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the "
                                             << raster.width << " x " << raster.height << " page";
    }
    const std::uint32_t p = raster.pixel(x, y);
    auto channel = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    for (const int shift : {16, 8, 0}) {
        if (std::abs(channel(p, shift) - channel(rgb, shift)) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d) is #%06X, expected #%06X", x, y,
                          p & 0xFFFFFF, rgb);
            return ::testing::AssertionFailure() << text;
        }
    }
    if (channel(p, 24) != 255) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") has alpha " << channel(p, 24);
    }
    return ::testing::AssertionSuccess();
}

// Renders one document to PNG at 72 dpi (one pixel per point) into a fresh
// folder and decodes the given page.
inline std::optional<Raster> renderPage(const std::string& pdf, int page,
                                        const std::string& folder) {
    const ToolResult run = runTool({"-r", "72", "-f", std::to_string(page), "-l",
                                    std::to_string(page), "-singlefile", pdf, folder + "/page"});
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;
    return readPng(folder + "/page.png");
}

} // namespace PdfRenderTests
