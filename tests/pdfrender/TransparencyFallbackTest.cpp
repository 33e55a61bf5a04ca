// Transparency the drawing interface cannot express, drawn offscreen and
// composited: a group's opacity applies to the group as a whole, and a
// luminosity soft mask shows its content where the mask is light, for the
// state it was set in only.
#include "HandMadePdf.h"
#include "RenderFixture.h"

namespace PdfRenderTests {
namespace {

struct Probe {
    int x, y; // page pixels at 72 dpi, y down
    std::uint32_t rgb;
    const char* what;
};

void expectPixels(const std::string& name, const std::string& pdf, const char* counted,
                  const std::vector<Probe>& probes) {
    const std::string folder = scratchFolder("transparency-" + name);
    writeBytes(folder + "/in.pdf", pdf);
    const ToolResult run =
        runTool({"-r", "72", "-verbose", "-singlefile", folder + "/in.pdf", folder + "/page"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    EXPECT_NE(run.output.find(counted), std::string::npos) << name << ":\n" << run.output;
    const std::optional<Raster> page = readPng(folder + "/page.png");
    ASSERT_TRUE(page) << name;
    for (const Probe& p : probes) {
        EXPECT_TRUE(pixelIs(*page, p.x, p.y, p.rgb, 6)) << name << ": " << p.what;
    }
}

TEST(TransparencyFallback, GroupOpacityAppliesToTheGroupAsAWhole) {
    // Two overlapping opaque red squares in a group painted at half opacity:
    // their overlap is no darker than either (per element it would be).
    const std::string pdf = handMadePdf(
        "q /Half gs /Group Do Q", "<< /ExtGState << /Half 5 0 R >> /XObject << /Group 6 0 R >> >>",
        {"<< /Type /ExtGState /ca 0.5 /CA 0.5 >>",
         formXObject("0 0 200 200", "/Group << /S /Transparency >>",
                     "1 0 0 rg 20 20 100 100 re f 60 60 100 100 re f")});
    expectPixels("group", pdf, "transparency by raster fallback: 1",
                 {{40, 160, 0xFF8080, "one square"},
                  {80, 120, 0xFF8080, "the overlap"},
                  {140, 60, 0xFF8080, "the other square"},
                  {180, 20, 0xFFFFFF, "outside"}});
}

TEST(TransparencyFallback, NestedGroupsMultiplyTheirOpacities) {
    // A half-opaque group inside another: a quarter of the red shows, the
    // overlap of the inner group's squares no darker.
    const std::string pdf = handMadePdf(
        "q /Half gs /Outer Do Q", "<< /ExtGState << /Half 5 0 R >> /XObject << /Outer 6 0 R >> >>",
        {"<< /Type /ExtGState /ca 0.5 /CA 0.5 >>",
         formXObject("0 0 200 200",
                     "/Group << /S /Transparency >> /Resources << /ExtGState << "
                     "/Half 5 0 R >> /XObject << /Inner 7 0 R >> >>",
                     "q /Half gs /Inner Do Q"),
         formXObject("0 0 200 200", "/Group << /S /Transparency >>",
                     "1 0 0 rg 20 20 100 100 re f 60 60 100 100 re f")});
    expectPixels("nested", pdf, "transparency by raster fallback: 2",
                 {{40, 160, 0xFFBFBF, "one square"},
                  {80, 120, 0xFFBFBF, "the overlap"},
                  {180, 20, 0xFFFFFF, "outside"}});
}

TEST(TransparencyFallback, LuminositySoftMaskShowsContentWhereTheMaskIsLight) {
    // The mask is white on the left half and its black backdrop elsewhere;
    // blue painted over the page under it shows on the left only. After the
    // restore, a green square is painted without the mask.
    const std::string pdf =
        handMadePdf("q /Mask gs 0 0 1 rg 0 0 200 200 re f Q 0 1 0 rg 150 0 50 50 re f",
                    "<< /ExtGState << /Mask 5 0 R >> >>",
                    {"<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 6 0 R >> >>",
                     formXObject("0 0 200 200", "/Group << /S /Transparency /CS /DeviceRGB >>",
                                 "1 1 1 rg 0 0 100 200 re f")});
    expectPixels("luminosity", pdf, "transparency by raster fallback: 1",
                 {{50, 100, 0x0000FF, "under the white of the mask"},
                  {150, 100, 0xFFFFFF, "under the black of the mask"},
                  {175, 175, 0x00FF00, "painted after the mask's state ended"}});
}

} // namespace
} // namespace PdfRenderTests
