// Images drawn smaller than their pixel grid: every device pixel is the
// average of the source pixels under it, sampled once on the device grid
// (as Poppler's cairo output reduces), and the image's rectangle leaves its
// partly covered edge pixels partly covered.
#include "CairoReference.h"
#include "DeviceResample.h"
#include "HandMadePdf.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace PdfRenderTests {
namespace {

using PdfRender::Affine;
using PdfRender::DecodedImage;
using PdfRender::PixelBox;

DecodedImage imageOf(int width, int height, auto&& bgr) {
    DecodedImage image{width, height,
                       Core::ByteArray(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixels.ptr() + (static_cast<std::size_t>(y) * width + x) * 4;
            const std::uint32_t c = bgr(x, y);
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
            p[3] = 255;
        }
    }
    return image;
}

const std::uint8_t* at(const PdfRender::DeviceImage& out, int deviceX, int deviceY) {
    return out.pixels.ptr() +
           (static_cast<std::size_t>(deviceY - out.box.y0) * out.box.width + deviceX - out.box.x0) *
               4;
}

TEST(DeviceResample, CoversTheRectangleAndAveragesWhatItReduces) {
    const PixelBox page{0, 0, 100, 100};
    // A uniform 20 x 10 image halved onto device x [10.25, 20.25], y [5.75,
    // 10.75] (device pixel n spans [n - 0.5, n + 0.5]): the colour stays
    // exact, and the edge pixels keep the part of them the image covers.
    const auto uniform = imageOf(20, 10, [](int, int) { return 0x2050C0u; });
    const auto out =
        PdfRender::resampleOntoDevice(uniform, Affine{0.5, 0, 0, 0.5, 10.25, 5.75}, page);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->box.x0, 10);
    EXPECT_EQ(out->box.width, 11);
    EXPECT_EQ(out->box.y0, 6);
    EXPECT_EQ(out->box.height, 6);
    const struct {
        int x, y;
        double cover;
    } edges[] = {{10, 8, 0.25}, {20, 8, 0.75},   {15, 6, 0.75},   {15, 11, 0.25},
                 {15, 8, 1.0},  {10, 6, 0.1875}, {20, 11, 0.1875}};
    for (const auto& e : edges) {
        const std::uint8_t* p = at(*out, e.x, e.y);
        EXPECT_EQ(p[0], 0x20) << e.x << "," << e.y;
        EXPECT_EQ(p[1], 0x50) << e.x << "," << e.y;
        EXPECT_EQ(p[2], 0xC0) << e.x << "," << e.y;
        EXPECT_NEAR(p[3], 255 * e.cover, 0.51) << e.x << "," << e.y;
    }

    // One-pixel stripes halved with the device pixel centres on source pixel
    // centres: a point sample (or a bilinear one) would see black or white,
    // an average over two source pixels sees mid grey everywhere.
    const auto stripes = imageOf(40, 4, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; });
    const auto grey =
        PdfRender::resampleOntoDevice(stripes, Affine{0.5, 0, 0, 1.0, 0.25, 0.5}, page);
    ASSERT_TRUE(grey);
    for (int x = grey->box.x0 + 1; x < grey->box.x0 + grey->box.width - 1; ++x) {
        EXPECT_NEAR(at(*grey, x, 2)[1], 127.5, 1.0) << "column " << x;
    }

    // Also flipped (PDF images run bottom-up), and limited to what can show.
    const auto flipped =
        PdfRender::resampleOntoDevice(uniform, Affine{0.5, 0, 0, -0.5, 10.25, 10.75}, page);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->box.y0, 6);
    EXPECT_EQ(flipped->box.height, 6);
    EXPECT_NEAR(at(*flipped, 15, 6)[3], 255 * 0.75, 0.51);
    const auto cut = PdfRender::resampleOntoDevice(uniform, Affine{0.5, 0, 0, 0.5, 10.25, 5.75},
                                                   PixelBox{0, 0, 15, 8});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->box.width, 5);
    EXPECT_EQ(cut->box.height, 2);
    EXPECT_FALSE(PdfRender::resampleOntoDevice(uniform, Affine{0.5, 0.1, 0, 0.5, 0, 0}, page));
}

TEST(DeviceResample, ReadsRowsAsTheyComeTopToBottomOnceEach) {
    // Rows made on demand give the bytes of the whole image, read in the
    // order a decoder delivers them (also for an image drawn upside down),
    // none twice, and none that no visible device pixel reads.
    const auto noise = imageOf(97, 61, [](int x, int y) {
        return static_cast<std::uint32_t>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFFu;
    });
    const struct {
        Affine map;
        PixelBox limit;
    } cases[] = {
        {Affine{0.3, 0, 0, 0.3, 4.2, 7.9}, PixelBox{0, 0, 100, 100}},
        {Affine{0.3, 0, 0, -0.3, 4.2, 30.1}, PixelBox{0, 0, 100, 100}},
        {Affine{-0.21, 0, 0, 0.45, 40.7, 2.3}, PixelBox{0, 0, 100, 100}},
        {Affine{0.3, 0, 0, 0.3, 4.2, 7.9}, PixelBox{10, 12, 8, 5}},
        {Affine{0.3, 0, 0, -0.3, 4.2, 30.1}, PixelBox{0, 15, 100, 4}},
    };
    for (const auto& c : cases) {
        const auto whole = PdfRender::resampleOntoDevice(noise, c.map, c.limit);
        ASSERT_TRUE(whole);
        std::vector<int> asked;
        const auto streamed = PdfRender::resampleOntoDevice(
            noise.width, noise.height,
            [&](int v, std::uint8_t* out) {
                asked.push_back(v);
                const std::size_t rowBytes = static_cast<std::size_t>(noise.width) * 4;
                std::memcpy(out, noise.pixels.ptr() + v * rowBytes, rowBytes);
            },
            c.map, c.limit);
        ASSERT_TRUE(streamed);
        EXPECT_EQ(streamed->box.x0, whole->box.x0);
        EXPECT_EQ(streamed->box.y0, whole->box.y0);
        EXPECT_EQ(streamed->box.width, whole->box.width);
        EXPECT_EQ(streamed->box.height, whole->box.height);
        ASSERT_EQ(streamed->pixels.size(), whole->pixels.size());
        EXPECT_EQ(std::memcmp(streamed->pixels.ptr(), whole->pixels.ptr(), whole->pixels.size()),
                  0);
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
        EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end());
        // The source rows under the visible device rows, and a filter's
        // reach (about two source rows at this reduction) beyond them.
        const double scale = std::fabs(c.map.d);
        const double visibleRows = c.limit.height / scale;
        EXPECT_LE(static_cast<double>(asked.size()), std::min(visibleRows + 8.0, 61.0));
    }
}

TEST(ReducedImages, MatchPopplersCairoOutput) {
    // Fine detail (noise, as in a photograph of an inscription) reduced by
    // several factors at fractional positions: a second filtering pass, or
    // a filter other than the box under every device pixel, moves many
    // pixels by tens of levels.
    const std::string reference = pdftocairo();
    if (reference.empty()) {
        GTEST_SKIP() << "pdftocairo (poppler-utils) is not installed";
    }
    std::uint32_t seed = 12345;
    std::string noise;
    for (int i = 0; i < 101 * 77 * 3; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise += static_cast<char>(seed >> 24);
    }
    const std::string image = "<< /Type /XObject /Subtype /Image /Width 101 /Height 77 "
                              "/BitsPerComponent 8 /ColorSpace /DeviceRGB /Length " +
                              std::to_string(noise.size()) + " >>\nstream\n" + noise +
                              "\nendstream";
    const std::string folder = scratchFolder("reduced-images");
    const struct {
        const char* name;
        const char* place; // the image's matrix, in points
    } cases[] = {
        {"0.585", "44.31 0 0 33.78 20.3 30.1"},
        {"0.4", "30.3 0 0 23.1 100.6 120.2"},
        {"0.7x0.5", "53.0 0 0 28.9 11.1 140.7"},
        {"upside-down", "44.31 0 0 -33.78 120.3 90.1"},
    };
    for (const auto& c : cases) {
        const std::string pdf = folder + "/" + c.name + ".pdf";
        writeBytes(pdf, handMadePdf(std::string("q ") + c.place + " cm /Im Do Q",
                                    "<< /XObject << /Im 5 0 R >> >>", {image}));
        Raster mine, theirs;
        ASSERT_TRUE(renderBoth(pdf, 1, 96, folder, c.name, mine, theirs));
        EXPECT_GE(psnr(mine, theirs), 40.0) << c.name;
    }
}

} // namespace
} // namespace PdfRenderTests
