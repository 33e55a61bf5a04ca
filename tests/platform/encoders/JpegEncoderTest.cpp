// JPEG output decoded by libjpeg: baseline JFIF with density, 4:2:0, pixels
// within a tolerance, quality parameter, alpha dropped, indices expanded.

#include "EncoderTestSupport.h"

#include <cstdlib>

namespace EncoderTests {
namespace {

// Neither side is a multiple of 16, the block size of 4:2:0 coding, so the right and bottom blocks
// are only partly covered: 47 by 33 pixels take 48 by 48 coded ones.
constexpr UINT W = 47, H = 33;

// Largest difference over blue, green and red. The shift stops at 16, so alpha is ignored and
// callers may pass colours without it. 0xC02040 against 0xC32140 gives 3.
int channelError(ARGB a, ARGB b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFFu) -
                                         static_cast<int>((b >> shift) & 0xFFu)));
    }
    return worst;
}

// A failed decode marks the test as failed but still returns what was filled in, so code that
// reads pixels should check their count first.
JpegFile decoded(const Bytes& bytes) {
    JpegFile jpeg;
    EXPECT_TRUE(readJpeg(bytes.data(), bytes.size(), jpeg));
    return jpeg;
}

using JpegEncoderTest = EncoderTest;

TEST_F(JpegEncoderTest, WritesBaselineJfifWithDensityAndChromaSubsampling) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    // Different values per axis, so swapped densities would be noticed.
    bitmap.setResolution(300.0f, 150.0f);
    const JpegFile jpeg = decoded(saved(bitmap.image(), u"image/jpeg"));
    EXPECT_EQ(jpeg.width, W);
    EXPECT_EQ(jpeg.height, H);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_EQ(jpeg.startOfFrame, 0xC0); // SOF0: baseline
    EXPECT_TRUE(jpeg.jfif);
    EXPECT_EQ(jpeg.densityUnit, 1); // dots per inch
    EXPECT_EQ(jpeg.xDensity, 300);
    EXPECT_EQ(jpeg.yDensity, 150);
    EXPECT_EQ(jpeg.hSampling[0], 2);
    EXPECT_EQ(jpeg.vSampling[0], 2);
    // Luma at 2 by 2 with both chroma components at 1 by 1 is what makes the file 4:2:0.
    for (int c = 1; c < 3; ++c) {
        EXPECT_EQ(jpeg.hSampling[c], 1);
        EXPECT_EQ(jpeg.vSampling[c], 1);
    }
}

TEST_F(JpegEncoderTest, SubsamplingStaysAtQuality100) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    const Params best({{EncoderQuality, 100}});
    const JpegFile jpeg = decoded(saved(bitmap.image(), u"image/jpeg", best.get()));
    EXPECT_EQ(jpeg.hSampling[0], 2);
    EXPECT_EQ(jpeg.vSampling[0], 2);
}

TEST_F(JpegEncoderTest, PixelsAreCloseToTheSource) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    bitmap.fill(patternColour);
    const Params quality({{EncoderQuality, 90}});
    const Bytes bytes = saved(bitmap.image(), u"image/jpeg", quality.get());
    keep(bytes, "jpeg-pattern.jpg");
    const JpegFile jpeg = decoded(bytes);
    // Stops the test here on a wrong size, before the loops index the pixels.
    ASSERT_EQ(jpeg.pixels.argb.size(), std::size_t{W} * H);
    long total = 0;
    int worst = 0;
    for (UINT y = 0; y < H; ++y) {
        for (UINT x = 0; x < W; ++x) {
            const int e = channelError(jpeg.pixels.at(x, y), patternColour(x, y));
            total += e;
            worst = std::max(worst, e);
        }
    }
    // The mean is taken over each pixel's worst channel: 1551 pixels allow a total of 6204. The
    // separate limit of 24 catches a single bad block that the mean would hide.
    EXPECT_LE(static_cast<double>(total) / (W * H), 4.0);
    EXPECT_LE(worst, 24);
}

TEST_F(JpegEncoderTest, QualityIsSeventyFiveByDefaultAndChangesTheSize) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    // Steps of 7 and 5 share no factor with 47 and 33, so the columns and rows of the pattern are
    // only shuffled. Neighbours now lie far apart in it, which gives the quality setting more
    // detail to discard.
    bitmap.fill([](UINT x, UINT y) { return patternColour(x * 7 % 47, y * 5 % 33); });
    const Params q75({{EncoderQuality, 75}});
    const Params q10({{EncoderQuality, 10}});
    const Params q95({{EncoderQuality, 95}});
    EXPECT_EQ(saved(bitmap.image(), u"image/jpeg"),
              saved(bitmap.image(), u"image/jpeg", q75.get()));
    const std::size_t small = saved(bitmap.image(), u"image/jpeg", q10.get()).size();
    const std::size_t large = saved(bitmap.image(), u"image/jpeg", q95.get()).size();
    EXPECT_LT(small, large);
}

TEST_F(JpegEncoderTest, QualityOutsideTheRangeOrMistypedIsRefused) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    TestStream stream;
    const Params tooHigh({{EncoderQuality, 101}});
    EXPECT_EQ(saveTo(stream, bitmap.image(), u"image/jpeg", tooHigh.get()), InvalidParameter);
    EXPECT_TRUE(stream.bytes.empty());

    ULONG value = 50;
    // The value 50 is itself in range, so only the declared type can cause the refusal.
    EncoderParameters shortType{1, {{EncoderQuality, 1, EncoderParameterValueTypeShort, &value}}};
    EXPECT_EQ(saveTo(stream, bitmap.image(), u"image/jpeg", &shortType), InvalidParameter);
    EncoderParameters noValue{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, nullptr}}};
    EXPECT_EQ(saveTo(stream, bitmap.image(), u"image/jpeg", &noValue), InvalidParameter);
    EXPECT_TRUE(stream.bytes.empty());

    // Zero is the lowest quality accepted, while 101 above is the first value past the top.
    const Params zero({{EncoderQuality, 0}});
    EXPECT_EQ(saveTo(stream, bitmap.image(), u"image/jpeg", zero.get()), Ok);
}

TEST_F(JpegEncoderTest, AlphaIsDroppedAndTheStoredColourKept) {
    TestBitmap bitmap(W, H, PixelFormat32bppARGB);
    bitmap.fill([](UINT, UINT) { return 0x00C02040u; }); // fully transparent, colour kept
    const JpegFile jpeg = decoded(saved(bitmap.image(), u"image/jpeg"));
    // A single flat colour loses little in compression, hence the tight limit.
    EXPECT_LE(channelError(jpeg.pixels.at(W / 2, H / 2), 0xC02040u), 6);
    EXPECT_EQ(jpeg.pixels.at(W / 2, H / 2) >> 24, 0xFFu);
}

TEST_F(JpegEncoderTest, IndexedImagesAreExpandedThroughThePalette) {
    TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
    bitmap.setPalette({0xFFE01010, 0xFF1010E0});
    // W / 2 is 23, so the colour edge falls in the 16-pixel block of columns 16 to 31. The samples
    // at columns 5 and 41 lie in other blocks, away from the chroma mixing at the edge.
    bitmap.fill([](UINT x, UINT) { return x < W / 2 ? 0u : 1u; });
    const JpegFile jpeg = decoded(saved(bitmap.image(), u"image/jpeg"));
    EXPECT_LE(channelError(jpeg.pixels.at(5, H / 2), 0xE01010u), 12);
    EXPECT_LE(channelError(jpeg.pixels.at(W - 6, H / 2), 0x1010E0u), 12);
}

} // namespace
} // namespace EncoderTests
