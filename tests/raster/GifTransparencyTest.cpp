// Transparent GIF pages: what was drawn shows, the untouched background is
// the transparent index.
#include "raster/RasterTestSupport.h"

namespace RasterTests {
namespace {

// Draws one page on a transparent background and decodes the GIF written for it. The result can be
// empty, so callers assert it before reading pixels. Target sizes left at -1 are used by the tests
// that expect the page's own size.
std::optional<GifImage> transparentGifOf(const std::function<void(Drawing::IOutputContext&)>& draw,
                                         float width = 40.0f, float height = 30.0f,
                                         float targetWidth = -1.0f, float targetHeight = -1.0f) {
    auto properties = crispProperties();
    properties.transparentBackground = true;
    properties.targetWidth = targetWidth;
    properties.targetHeight = targetHeight;
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/gif", stream, properties, -1));
    drawPage(*context, width, height, draw);
    return decodeGif(bytesOf(stream));
}

TEST(GifTransparency, DrawnPixelsShowAndTheBackgroundIsTheTransparentIndex) {
    const auto gif = transparentGifOf(
        [](Drawing::IOutputContext& page) { fillRect(page, 10.0f, 10.0f, 10.0f, 10.0f); });
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->width, 40);
    ASSERT_EQ(gif->height, 30);
    ASSERT_GE(gif->transparentIndex, 0);
    // The square covers columns and rows 10 to 19, so 9 and 20 are the first positions outside it;
    // the other two points are page corners.
    for (const auto& [x, y] : {std::pair(0, 0), std::pair(9, 15), std::pair(20, 15),
                               std::pair(15, 20), std::pair(39, 29)}) {
        EXPECT_EQ(gif->index(x, y), gif->transparentIndex) << x << ", " << y;
    }
    // Both extreme corners of the square and its middle: an edge off by one pixel would show here.
    for (const auto& [x, y] : {std::pair(10, 10), std::pair(15, 15), std::pair(19, 19)}) {
        EXPECT_NE(gif->index(x, y), gif->transparentIndex) << x << ", " << y;
        EXPECT_EQ(gif->color(x, y), 0xFF0000u) << x << ", " << y;
    }
}

TEST(GifTransparency, ColorsOfTheWebCubeAndTheGrayRampComeBackExactly) {
    const std::uint32_t colors[] = {0x000000, 0xFFFFFF, 0x0033CC, 0x9966FF,
                                    0xFF0000, 0x808080, 0x333333, 0xE6E6E6};
    const auto gif = transparentGifOf([&](Drawing::IOutputContext& page) {
        for (std::size_t i = 0; i < std::size(colors); ++i) {
            // Eight strips of 4 units fill columns 0 to 31 and rows 0 to 9, leaving the rest of
            // the page untouched.
            fillRect(page, 4.0f * static_cast<float>(i), 0.0f, 4.0f, 10.0f,
                     static_cast<std::uint8_t>(colors[i] >> 16),
                     static_cast<std::uint8_t>(colors[i] >> 8),
                     static_cast<std::uint8_t>(colors[i]));
        }
    });
    ASSERT_TRUE(gif);
    for (std::size_t i = 0; i < std::size(colors); ++i) {
        // Samples inside each strip, away from its borders: strip 3 covers columns 12 to 15 and is
        // read at 14.
        const int x = 4 * static_cast<int>(i) + 2;
        // The color alone would not prove the pixel visible, since the transparent palette entry
        // has a color too.
        EXPECT_NE(gif->index(x, 5), gif->transparentIndex) << i;
        EXPECT_EQ(gif->color(x, 5), colors[i]) << i;
    }
    EXPECT_EQ(gif->index(2, 20), gif->transparentIndex);
}

TEST(GifTransparency, ARescaledTransparentPageKeepsItsTransparency) {
    // 80 x 40 shrinks to 20 x 10, a quarter each way, so the red half ends at column 10. Columns 4
    // and 16 lie well away from that edge, where scaling may mix colors.
    const auto gif = transparentGifOf(
        [](Drawing::IOutputContext& page) { fillRect(page, 0.0f, 0.0f, 40.0f, 40.0f); }, 80.0f,
        40.0f, 20.0f, 10.0f);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 20);
    EXPECT_EQ(gif->height, 10);
    EXPECT_EQ(gif->color(4, 5), 0xFF0000u);
    EXPECT_EQ(gif->index(16, 5), gif->transparentIndex);
}

TEST(GifTransparency, AnOpaqueGifPageHasNoTransparentPixels) {
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/gif", stream, crispProperties(), -1));
    drawPage(*context, 40.0f, 30.0f,
             [](Drawing::IOutputContext& page) { fillRect(page, 10.0f, 10.0f, 10.0f, 10.0f); });
    const auto gif = decodeGif(bytesOf(stream));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->color(2, 2), 0xFFFFFFu);
    EXPECT_EQ(gif->color(15, 15), 0xFF0000u);
    // A transparent index may still be declared; what counts is that neither the background nor
    // the square uses it.
    if (gif->transparentIndex >= 0) {
        EXPECT_NE(gif->index(2, 2), gif->transparentIndex);
        EXPECT_NE(gif->index(15, 15), gif->transparentIndex);
    }
}

} // namespace
} // namespace RasterTests
