// Resampling finished pages to the target size of the properties.
#include "Core/Messages.h"
#include "raster/RasterTestSupport.h"

#include <cmath>
#include <cstdlib>

namespace RasterTests {
namespace {

// Returns the largest difference between two pixels in any of the four 8-bit channels, alpha
// included. For 0xFFFF0000 and 0xFFFD0100 the channels differ by 0, 2, 1 and 0, so the result is
// 2. The casts to int keep a negative difference from wrapping around.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) -
                                         static_cast<int>(b >> shift & 0xFF)));
    }
    return worst;
}

// One target size and the pixel size the decoded page must have.
struct RescaleCase {
    float targetWidth, targetHeight;
    bool transparent;
    int expectedWidth, expectedHeight;
};

// Covers shrinking, enlarging and targets that switch resampling off. Fractions are cut, not
// rounded: 47.9 x 33.2 gives 47 x 33. A value of -1 in either direction keeps the whole page at
// 816 x 1056, even if the other direction has a target.
TEST(Rescale, TheWrittenPageHasTheTargetSizeAndAUniformPageStaysUniform) {
    // The page is 816 x 1056 pixels; odd widths give 24-bit rows that are no
    // whole number of 32-bit words.
    const RescaleCase cases[] = {
        {300.0f, 200.0f, false, 300, 200},     {301.0f, 199.0f, false, 301, 199},
        {47.9f, 33.2f, false, 47, 33},         {300.0f, 200.0f, true, 300, 200},
        {1000.0f, 1300.0f, false, 1000, 1300}, {-1.0f, 500.0f, false, 816, 1056},
        {500.0f, -1.0f, true, 816, 1056},
    };
    for (const RescaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetWidth << " x " << c.targetHeight
                                        << (c.transparent ? " transparent" : " opaque"));
        auto properties = crispProperties();
        properties.targetWidth = c.targetWidth;
        properties.targetHeight = c.targetHeight;
        properties.transparentBackground = c.transparent;
        properties.resolutionX = 96.0f; // the target wins over any resolution
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, properties, -1));
        drawPage(*context, 816.0f, 1056.0f, [](Drawing::IOutputContext& page) {
            fillRect(page, 0.0f, 0.0f, 816.0f, 1056.0f);
        });
        const auto png = decodePng(bytesOf(stream));
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width, c.expectedWidth);
        EXPECT_EQ(png->height, c.expectedHeight);
        // Collects the worst pixel first, so that a bad page gives one failure instead of one for
        // each pixel. Border pixels count too, so blending with something outside the page would
        // show here.
        int worst = 0;
        for (const std::uint32_t pixel : png->argb) {
            worst = std::max(worst, channelDistance(pixel, kRed));
        }
        EXPECT_LE(worst, 1);
    }
}

// The red edge at x = 200 moves to x = 100 in the 200 x 100 result. The sampled points lie at
// least 50 pixels from it, so smoothing at the edge cannot reach them.
TEST(Rescale, TheResampledPageShowsWhatWasDrawnWhereItWasDrawn) {
    auto properties = crispProperties();
    properties.targetWidth = 200.0f;
    properties.targetHeight = 100.0f;
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, properties, -1));
    // Red left half on a white page, halved in both directions.
    drawPage(*context, 400.0f, 200.0f,
             [](Drawing::IOutputContext& page) { fillRect(page, 0.0f, 0.0f, 200.0f, 200.0f); });
    saveOutput("rescaled-half-red.png", bytesOf(stream));
    const auto png = decodePng(bytesOf(stream));
    ASSERT_TRUE(png);
    EXPECT_LE(channelDistance(png->pixel(50, 50), kRed), 1);
    EXPECT_LE(channelDistance(png->pixel(150, 50), kWhite), 1);
    EXPECT_LE(channelDistance(png->pixel(10, 90), kRed), 1);
    EXPECT_LE(channelDistance(png->pixel(190, 10), kWhite), 1);
}

// The 100 x 80 page is halved, which puts the edge of the red part at x = 25. The pixel at x = 40
// is compared exactly, so its color channels must be zero as well as its alpha.
TEST(Rescale, ATransparentPageStaysTransparentWhereNothingWasDrawn) {
    auto properties = crispProperties();
    properties.targetWidth = 50.0f;
    properties.targetHeight = 40.0f;
    properties.transparentBackground = true;
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, properties, -1));
    drawPage(*context, 100.0f, 80.0f,
             [](Drawing::IOutputContext& page) { fillRect(page, 0.0f, 0.0f, 50.0f, 80.0f); });
    const auto png = decodePng(bytesOf(stream));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixel(40, 20), kTransparent);
    EXPECT_LE(channelDistance(png->pixel(10, 20), kRed), 1);
}

// Zero, negative, NaN and oversized targets all end in the same error. A height of -5 is an error,
// unlike the -1 that keeps the page size. For 30000 x 30000 it is the product, 900 million pixels,
// that counts as well as the sides.
TEST(Rescale, TargetSizesNoBitmapCanHoldFailAtWriting) {
    const float sizes[][2] = {{1e9f, 1e9f},           {0.0f, 100.0f},    {100.0f, -5.0f},
                              {std::nanf(""), 10.0f}, {70000.0f, 10.0f}, {30000.0f, 30000.0f}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        auto properties = crispProperties();
        properties.targetWidth = size[0];
        properties.targetHeight = size[1];
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, properties, -1));
        // The context is built outside raisedBy, so construction has to accept the size and the
        // exception has to come from the page calls.
        const Core::Exception raised = raisedBy([&] { drawPage(*context, 20.0f, 20.0f); });
        EXPECT_EQ(raised.getMessageNumber(), Core::Messages::ImageSaveFailed);
        // A failed page must not leave a partial image in the stream.
        EXPECT_EQ(stream->length(), 0);
    }
}

// Two pages of different sizes go to one stream, and both must come out as 30 x 20.
TEST(Rescale, EveryPageIsRescaledAndDrawingAfterEndPageReachesNoStream) {
    auto properties = crispProperties();
    properties.targetWidth = 30.0f;
    properties.targetHeight = 20.0f;
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, properties, -1));
    drawPage(*context, 90.0f, 60.0f);
    fillRect(*context, 0.0f, 0.0f, 90.0f, 60.0f); // between pages: lands nowhere
    drawPage(*context, 45.0f, 30.0f);
    const auto pngs = splitPngs(bytesOf(stream));
    ASSERT_EQ(pngs.size(), 2u);
    for (const Bytes png : pngs) {
        const auto image = decodePng(png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 30);
        EXPECT_EQ(image->height, 20);
        // The fill between the pages was large enough to cover the second page, so a white center
        // shows that it was not carried over.
        EXPECT_EQ(image->pixel(15, 10), kWhite);
    }
}

} // namespace
} // namespace RasterTests
