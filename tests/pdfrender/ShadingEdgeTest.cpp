// Where shadings end: a shading clipped to an outline ends in the outline's
// anti-aliased edge (as Poppler's cairo output clips), with no ring of
// background inside it, and a sampled radial shading ends where its circle
// does.
#include "CairoReference.h"
#include "HandMadePdf.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace PdfRenderTests {
namespace {

// The circle (cx, cy, r) as four Bezier arcs, a path of the content stream.
std::string circlePath(double cx, double cy, double r) {
    constexpr double k = 0.5523;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "%g %g m %g %g %g %g %g %g c %g %g %g %g %g %g c %g %g %g %g %g %g c "
                  "%g %g %g %g %g %g c h",
                  cx + r, cy, cx + r, cy + k * r, cx + k * r, cy + r, cx, cy + r, cx - k * r,
                  cy + r, cx - r, cy + k * r, cx - r, cy, cx - r, cy - k * r, cx - k * r, cy - r,
                  cx, cy - r, cx + k * r, cy - r, cx + r, cy - k * r, cx + r, cy);
    return buffer;
}

// A free-form triangle mesh (type 4) of two triangles, a diamond about
// (100, 100) reaching 80 pt out, a colour at every corner.
std::string diamondMesh() {
    const struct {
        double x, y;
        std::uint8_t r, g, b;
    } corners[] = {{100, 20.3, 255, 0, 0}, {180.7, 100, 0, 255, 0}, {100, 179.6, 0, 0, 255},
                   {100, 20.3, 255, 0, 0}, {100, 179.6, 0, 0, 255}, {19.4, 100, 255, 255, 0}};
    std::string data;
    for (const auto& c : corners) {
        const auto x = static_cast<std::uint16_t>(c.x / 200 * 65535);
        const auto y = static_cast<std::uint16_t>(c.y / 200 * 65535);
        data += '\0';
        data += static_cast<char>(x >> 8);
        data += static_cast<char>(x & 0xFF);
        data += static_cast<char>(y >> 8);
        data += static_cast<char>(y & 0xFF);
        data += static_cast<char>(c.r);
        data += static_cast<char>(c.g);
        data += static_cast<char>(c.b);
    }
    return "<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
           "/BitsPerFlag 8 /Decode [0 200 0 200 0 1 0 1 0 1] /Length " +
           std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A radial shading from a point off the centre out to the circle of radius
// 60.3 pt about (100, 100), as a ball is shaded.
std::string ballShading(const char* extend) {
    return std::string("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [85 115 0 100 100 60.3] "
                       "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0.6] /C1 [0.1 0.2 "
                       "0.7] /N 1 >> /Extend [") +
           extend + "] >>";
}

int inkOf(std::uint32_t argb) {
    return 765 - static_cast<int>(onWhite(argb, 16) + onWhite(argb, 8) + onWhite(argb, 0));
}

TEST(ShadingEdges, EndInTheAntiAliasedEdgeOfTheirClipWithNoRingInside) {
    const std::string reference = pdftocairo();
    if (reference.empty()) {
        GTEST_SKIP() << "pdftocairo (poppler-utils) is not installed";
    }
    const struct {
        const char* name;
        std::string content;
        std::string shading;
        double radius; // the circle where the shading ends, in points about (100, 100)
        bool clipped;  // by that circle, or by the shading's own extent
    } cases[] = {
        {"ball-clipped", "q " + circlePath(100, 100, 60.3) + " W n /Sh sh Q",
         ballShading("true true"), 60.3, true},
        {"ball-unextended", "/Sh sh", ballShading("false false"), 60.3, false},
        // Clipped to the circle where it ends: the shading's own edge (its
        // samples outside are transparent) lies on the clip's.
        {"ball-clipped-unextended", "q " + circlePath(100, 100, 60.3) + " W n /Sh sh Q",
         ballShading("false false"), 60.3, false},
        // Shadings the drawing interface has brushes for.
        {"axial-clipped", "q " + circlePath(100, 100, 60.3) + " W n /Sh sh Q",
         "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [40 40 160 160] /Function << "
         "/FunctionType 2 /Domain [0 1] /C0 [1 1 0.6] /C1 [0.1 0.2 0.7] /N 1 >> /Extend [true "
         "true] >>",
         60.3, true},
        {"concentric-clipped", "q " + circlePath(100, 100, 60.3) + " W n /Sh sh Q",
         "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 100 0 100 100 60.3] /Function << "
         "/FunctionType 2 /Domain [0 1] /C0 [1 1 0.6] /C1 [0.1 0.2 0.7] /N 1 >> /Extend [true "
         "true] >>",
         60.3, true},
        // Not extended: the band it is cut to is its own edge, not the clip.
        {"axial-unextended-clipped", "q " + circlePath(100, 100, 75.3) + " W n /Sh sh Q",
         "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [40 40 160 160] /Function << "
         "/FunctionType 2 /Domain [0 1] /C0 [1 1 0.6] /C1 [0.1 0.2 0.7] /N 1 >> /Extend [false "
         "false] >>",
         75.3, true},
        {"mesh-clipped", "q " + circlePath(100, 100, 55.3) + " W n /Sh sh Q", diamondMesh(), 55.3,
         true},
    };
    const std::string folder = scratchFolder("shading-edges");
    constexpr double k = 96.0 / 72.0;
    for (const auto& c : cases) {
        const std::string pdf = folder + "/" + c.name + ".pdf";
        writeBytes(pdf, handMadePdf(c.content, "<< /Shading << /Sh 5 0 R >> >>", {c.shading}));
        Raster mine, theirs;
        ASSERT_TRUE(renderBoth(pdf, 1, 96, folder, c.name, mine, theirs));
        EXPECT_GE(psnr(mine, theirs), 45.0) << c.name;

        const double centre = 100 * k;
        const double radius = c.radius * k;
        int rim = 0;
        int softRim = 0;
        for (int y = 0; y < mine.height; ++y) {
            for (int x = 0; x < mine.width; ++x) {
                const double dx = x + 0.5 - centre;
                const double dy = y + 0.5 - centre;
                const double d = std::hypot(dx, dy);
                if (d <= radius - 1.0) {
                    EXPECT_GE(inkOf(mine.pixel(x, y)), 100)
                        << c.name << ": background inside the edge at " << x << "," << y;
                }
                if (!c.clipped || std::fabs(d - radius) > 0.15) {
                    continue;
                }
                // A pixel the edge halves: about half the ink of the pixel
                // two pixels further in.
                const int ix = static_cast<int>(std::floor(x + 0.5 - 2.0 * dx / d));
                const int iy = static_cast<int>(std::floor(y + 0.5 - 2.0 * dy / d));
                const double part = inkOf(mine.pixel(x, y)) /
                                    std::max(1.0, static_cast<double>(inkOf(mine.pixel(ix, iy))));
                ++rim;
                softRim += part > 0.15 && part < 0.85 ? 1 : 0;
            }
        }
        if (c.clipped) {
            ASSERT_GT(rim, 40) << c.name;
            EXPECT_GE(softRim, rim * 9 / 10) << c.name << ": " << softRim << " of " << rim
                                             << " pixels on the edge are partly covered";
        }
    }
}

TEST(ShadingEdges, StayOnWholePixelsWhenAntiAliasingIsOff) {
    // Asked for no anti-aliasing, a clipped shading ends on whole pixels:
    // every pixel about the circle carries all of the shading or none.
    const std::string folder = scratchFolder("shading-edges-aliased");
    const std::string pdf = folder + "/ball.pdf";
    writeBytes(pdf, handMadePdf("q " + circlePath(100, 100, 60.3) + " W n /Sh sh Q",
                                "<< /Shading << /Sh 5 0 R >> >>", {ballShading("true true")}));
    const ToolResult run =
        runTool({"-r", "96", "-antialias", "none", "-singlefile", pdf, folder + "/ball"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const std::optional<Raster> page = readPng(folder + "/ball.png");
    ASSERT_TRUE(page);
    constexpr double k = 96.0 / 72.0;
    int rim = 0;
    for (int y = 0; y < page->height; ++y) {
        for (int x = 0; x < page->width; ++x) {
            const double d = std::hypot(x + 0.5 - 100 * k, y + 0.5 - 100 * k);
            if (std::fabs(d - 60.3 * k) <= 0.5) {
                ++rim;
                const int ink = inkOf(page->pixel(x, y));
                EXPECT_TRUE(ink < 8 || ink > 300) << x << "," << y << ": ink " << ink;
            }
        }
    }
    EXPECT_GT(rim, 100);
}

} // namespace
} // namespace PdfRenderTests
