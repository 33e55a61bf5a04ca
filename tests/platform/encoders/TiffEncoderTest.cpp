// Single-frame TIFF output decoded by libtiff: compression tag per parameter,
// layouts per pixel format and colour depth, bilevel thresholding, resolution.

#include "EncoderTestSupport.h"

#include <tiffio.h>

#include <algorithm>

namespace EncoderTests {
namespace {

constexpr UINT W = 47, H = 33;

// A failed read is only recorded, because a function that returns a value cannot use ASSERT.
// Callers therefore assert the page count before they index the result.
std::vector<TiffPage> decoded(const Bytes& bytes) {
    std::vector<TiffPage> pages;
    EXPECT_TRUE(readTiff(bytes.data(), bytes.size(), pages));
    return pages;
}

// Compares every pixel but prints only the first three differences, so a wholly wrong image does
// not flood the log. The counter sits behind the && and so rises only on a mismatch; the final
// check reports the total. A failed ASSERT leaves only this helper, not the calling test.
void expectPixels(const TiffPage& page, const std::function<ARGB(UINT, UINT)>& expected) {
    ASSERT_EQ(page.rows.size(), page.height);
    int wrong = 0;
    for (UINT y = 0; y < page.height; ++y) {
        for (UINT x = 0; x < page.width; ++x) {
            if (page.at(x, y) != expected(x, y) && wrong++ < 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << page.at(x, y)
                              << " != " << expected(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Black where the Rec. 601 luminance is below 50 %, else white.
ARGB thresholded(ARGB c) {
    const unsigned r = (c >> 16) & 0xFFu, g = (c >> 8) & 0xFFu, b = c & 0xFFu;
    // The weights add up to 1000, so white gives 255,000 and half of that is 127,500. Integers
    // keep the edge exact: grey 0x7F gives 127,000 and turns black, grey 0x80 gives 128,000 and
    // turns white.
    return 299 * r + 587 * g + 114 * b < 127500 ? 0xFF000000u : 0xFFFFFFFFu;
}

using TiffEncoderTest = EncoderTest;

TEST_F(TiffEncoderTest, CompressionParameterSelectsTheTag) {
    struct Case {
        // Empty means that the image is saved with no parameter list at all, which is how the
        // default compression is tested.
        std::optional<ULONG> parameter;
        unsigned tag;
        bool bilevel;
    };
    const Case cases[] = {
        {std::nullopt, COMPRESSION_LZW, false},
        {EncoderValueCompressionLZW, COMPRESSION_LZW, false},
        {EncoderValueCompressionCCITT3, COMPRESSION_CCITTFAX3, true},
        {EncoderValueCompressionCCITT4, COMPRESSION_CCITTFAX4, true},
        {EncoderValueCompressionRle, COMPRESSION_CCITTRLE, true},
        {EncoderValueCompressionNone, COMPRESSION_NONE, false},
    };
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    bitmap.fill(patternColour);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The 0 is only a filler to build the list; when the parameter is empty, nullptr is passed
        // instead and the 0 is not sent.
        const Params params({{EncoderCompression, c.parameter.value_or(0)}});
        const Bytes bytes =
            saved(bitmap.image(), u"image/tiff", c.parameter ? params.get() : nullptr);
        const std::vector<TiffPage> pages = decoded(bytes);
        ASSERT_EQ(pages.size(), 1u);
        const TiffPage& page = pages[0];
        EXPECT_EQ(page.width, W);
        EXPECT_EQ(page.height, H);
        EXPECT_EQ(page.compression, c.tag);
        if (c.bilevel) {
            // With MINISWHITE a 0 bit is white. The pixel comparison below goes through at(),
            // which yields colours, so it would catch inverted bits as well.
            EXPECT_EQ(page.photometric, unsigned{PHOTOMETRIC_MINISWHITE});
            EXPECT_EQ(page.bitsPerSample, 1u);
            EXPECT_EQ(page.samplesPerPixel, 1u);
            expectPixels(page, [](UINT x, UINT y) { return thresholded(patternColour(x, y)); });
        } else {
            EXPECT_EQ(page.photometric, unsigned{PHOTOMETRIC_RGB});
            EXPECT_EQ(page.samplesPerPixel, 3u);
            expectPixels(page, patternColour);
        }
    }
}

// Strips hold many rows: a 300 dpi page row is 7.5 KB, one strip each was
// libtiff's default. LZW strips of every colour layout decode exactly, at an
// odd size, at a page width whose strips end inside the image, and on data
// that drives the coder through long runs, noise and many table clears.
TEST_F(TiffEncoderTest, StripsHoldManyRowsAndDecodeExactlyWithLzw) {
    struct Case {
        const char* name;
        PixelFormat format;
        UINT width, height;
        std::function<ARGB(UINT, UINT)> colour;
    };
    const auto wide = [](UINT x, UINT y) {
        return 0xFF000000u | ((x * 7u) & 0xFFu) << 16 | ((y * 3u) & 0xFFu) << 8 | ((x ^ y) & 0xFFu);
    };
    // Long runs of one value next to noise: runs longer than the code table
    // can extend, tables filled and cleared many times, every code width.
    const auto runsAndNoise = [](UINT x, UINT y) {
        // Noise appears only on every third row and from column 900 on. At a width of 3001 such a
        // row has 900 equal pixels followed by 2101 noisy ones, while the other rows are solid
        // white or black by parity.
        if (y % 3 != 0 || x < 900) {
            return y % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
        // The noise is a hash of the coordinates, not a random generator, because expectPixels
        // calls the function again and must get the same colour. The multiplications wrap modulo
        // 2^32, which is well defined for unsigned values.
        std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return 0xFF000000u | (h & 0x00FFFFFFu);
    };
    const Case cases[] = {
        {"24bppRGB 47x33", PixelFormat24bppRGB, W, H, patternColour},
        {"32bppARGB 47x33", PixelFormat32bppARGB, W, H, patternWithAlpha},
        {"24bppRGB page width", PixelFormat24bppRGB, 2550, 120, wide},
        {"24bppRGB runs and noise", PixelFormat24bppRGB, 3001, 97, runsAndNoise},
    };
    const Params lzw({{EncoderCompression, EncoderValueCompressionLZW}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBitmap bitmap(c.width, c.height, c.format);
        bitmap.fill(c.colour);
        const auto pages = decoded(saved(bitmap.image(), u"image/tiff", lzw.get()));
        ASSERT_EQ(pages.size(), 1u);
        const TiffPage& page = pages[0];
        EXPECT_EQ(page.compression, unsigned{COMPRESSION_LZW});
        // 256 KiB of raw rows per strip: all of a small image in one.
        const std::size_t rowBytes = std::size_t{c.width} * (page.samplesPerPixel);
        // Whole rows that fit into 262,144 bytes, capped at the image height. The 2550 pixel page
        // has rows of 7650 bytes, so 34 fit; a 47 pixel RGB row has 141 bytes, so 1859 would fit
        // and the cap gives 33. The row size counts one byte per sample.
        const std::uint32_t expectedRows = static_cast<std::uint32_t>(
            std::min<std::size_t>((std::size_t{256} << 10) / rowBytes, c.height));
        EXPECT_EQ(page.rowsPerStrip, expectedRows);
        // Rounded up, as the last strip may be shorter: 120 rows in strips of 34 give (120 + 33) /
        // 34 = 4 strips, the last with 18 rows.
        EXPECT_EQ(page.strips, (c.height + expectedRows - 1) / expectedRows);
        EXPECT_GT(page.rowsPerStrip, 1u);
        expectPixels(page, c.colour);
    }
}

TEST_F(TiffEncoderTest, BilevelThresholdIsHalfLuminance) {
    const ARGB colours[] = {0xFF7F7F7F, 0xFF808080, 0xFFFF0000, 0xFFFFFF00,
                            0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF};
    TestBitmap bitmap(std::size(colours), 1, PixelFormat24bppRGB);
    for (UINT i = 0; i < std::size(colours); ++i) {
        bitmap.put(i, 0, colours[i]);
    }
    const Params ccitt4({{EncoderCompression, EncoderValueCompressionCCITT4}});
    const std::vector<TiffPage> pages = decoded(saved(bitmap.image(), u"image/tiff", ccitt4.get()));
    ASSERT_EQ(pages.size(), 1u);
    const ARGB black = 0xFF000000u, white = 0xFFFFFFFFu;
    // The weighted sums against 127,500 are 76,245 for red, 225,930 for yellow, 149,685 for green
    // and 29,070 for blue, so red and blue turn black. The two greys lie just on either side of
    // the limit.
    const ARGB expected[] = {black, white, black, white, white, black, black, white};
    for (UINT i = 0; i < std::size(colours); ++i) {
        EXPECT_EQ(pages[0].at(i, 0), expected[i]) << std::hex << colours[i];
    }
}

TEST_F(TiffEncoderTest, AlphaFormatsWriteRgbaWithUnassociatedAlpha) {
    TestBitmap bitmap(W, H, PixelFormat32bppARGB);
    bitmap.fill(patternWithAlpha);
    const std::vector<TiffPage> pages = decoded(saved(bitmap.image(), u"image/tiff"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].samplesPerPixel, 4u);
    EXPECT_EQ(pages[0].bitsPerSample, 8u);
    // Unassociated alpha means that the colour samples are not multiplied by alpha, so translucent
    // pixels can be compared exactly with the source pattern.
    EXPECT_EQ(pages[0].extraSamples, std::vector<unsigned>{EXTRASAMPLE_UNASSALPHA});
    expectPixels(pages[0], patternWithAlpha);
}

TEST_F(TiffEncoderTest, IndexedImagesWriteTheirPaletteAndIndices) {
    // Entry 2 is half transparent on purpose: a TIFF colour map has no alpha, so its colour is
    // expected back as opaque.
    const std::vector<ARGB> palette = {0xFF102030, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (PixelFormat format : {PixelFormat8bppIndexed, PixelFormat4bppIndexed}) {
        SCOPED_TRACE(format);
        TestBitmap bitmap(W, H, format);
        bitmap.setPalette(palette);
        // The remainder keeps each index within the five palette entries, and neighbouring pixels
        // differ in both directions, so shifted or swapped indices show up.
        auto index = [](UINT x, UINT y) { return ARGB{(2 * x + y) % 5}; };
        bitmap.fill(index);
        const std::vector<TiffPage> pages = decoded(saved(bitmap.image(), u"image/tiff"));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].photometric, unsigned{PHOTOMETRIC_PALETTE});
        EXPECT_EQ(pages[0].bitsPerSample, GetPixelFormatSize(format));
        // The map has one entry for every value an index can take, 256 or 16, although only five
        // colours were set.
        ASSERT_EQ(pages[0].colorMap[0].size(), std::size_t{1} << GetPixelFormatSize(format));
        EXPECT_EQ(pages[0].colorMap[0][1], 0xFFFF); // 16-bit channels: 0xFF × 257
        // Channel 1 is green, and entry 0 has green 0x20: 0x20 × 257 = 0x2020.
        EXPECT_EQ(pages[0].colorMap[1][0], 0x2020);
        expectPixels(pages[0], [&](UINT x, UINT y) { return palette[index(x, y)] | 0xFF000000u; });
    }
}

TEST_F(TiffEncoderTest, ColorDepthSelectsTheLayout) {
    struct Case {
        ULONG depth;
        unsigned photometric, bitsPerSample, samplesPerPixel;
    };
    const Case cases[] = {
        {1, PHOTOMETRIC_MINISWHITE, 1, 1}, {4, PHOTOMETRIC_PALETTE, 4, 1},
        {8, PHOTOMETRIC_PALETTE, 8, 1},    {24, PHOTOMETRIC_RGB, 8, 3},
        {32, PHOTOMETRIC_RGB, 8, 4},
    };
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    bitmap.fill(patternColour);
    // The cube has six levels per channel in steps of 0x33, so this colour has levels 1, 2 and 3.
    // That is 1 × 36 + 2 × 6 + 3 = 51 places into the cube, which starts at index 40.
    bitmap.put(0, 0, 0xFF336699); // a halftone cube colour: index 91
    bitmap.put(1, 0, 0xFF800000); // maroon: standard colour 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const Params params({{EncoderColorDepth, c.depth}});
        const std::vector<TiffPage> pages =
            decoded(saved(bitmap.image(), u"image/tiff", params.get()));
        ASSERT_EQ(pages.size(), 1u);
        const TiffPage& page = pages[0];
        EXPECT_EQ(page.photometric, c.photometric);
        EXPECT_EQ(page.bitsPerSample, c.bitsPerSample);
        EXPECT_EQ(page.samplesPerPixel, c.samplesPerPixel);
        // The raw index is checked as well as the colour, so the entry chosen has to be the right
        // one and not just one of equal colour.
        if (c.depth == 8) {
            EXPECT_EQ(page.rows[0][0], 91);
            EXPECT_EQ(page.at(0, 0), 0xFF336699u);
        }
        if (c.depth == 4) {
            // At 4 bits the first pixel of a byte is in the high half, so the low half of byte 0
            // is the pixel at x = 1.
            EXPECT_EQ(page.rows[0][0] & 0x0Fu, 1u); // maroon, second pixel
            EXPECT_EQ(page.at(1, 0), 0xFF800000u);
        }
        if (c.depth == 32) {
            EXPECT_EQ(page.extraSamples, std::vector<unsigned>{EXTRASAMPLE_UNASSALPHA});
            EXPECT_EQ(page.at(5, 5), patternColour(5, 5));
        }
    }
}

TEST_F(TiffEncoderTest, IndexedImagesKeepTheirColoursAtAnotherIndexDepth) {
    TestBitmap mono(W, H, PixelFormat1bppIndexed);
    // Neither colour is black or white, so a writer that dropped the image's palette for a
    // standard one would fail the comparison. The check is on colours, not on indices, so it does
    // not fix where the two entries end up.
    mono.setPalette({0xFF204060, 0xFFE0C0A0});
    mono.fill([](UINT x, UINT y) { return ARGB{(x + y) & 1u}; });
    const Params depth8({{EncoderColorDepth, 8}});
    const std::vector<TiffPage> pages = decoded(saved(mono.image(), u"image/tiff", depth8.get()));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].bitsPerSample, 8u);
    expectPixels(pages[0],
                 [](UINT x, UINT y) { return (x + y) % 2 != 0 ? 0xFFE0C0A0u : 0xFF204060u; });
}

TEST_F(TiffEncoderTest, ResolutionTagsCarryTheDpi) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    // The two values differ so that exchanged X and Y tags would be noticed.
    bitmap.setResolution(300.0f, 150.0f);
    const std::vector<TiffPage> pages = decoded(saved(bitmap.image(), u"image/tiff"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FLOAT_EQ(pages[0].xResolution, 300.0f);
    EXPECT_FLOAT_EQ(pages[0].yResolution, 150.0f);
    EXPECT_EQ(pages[0].resolutionUnit, unsigned{RESUNIT_INCH});
}

TEST_F(TiffEncoderTest, ValuesOutsideTheListsAreRefusedBeforeWriting) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    // The compression values lie just below and just above the five accepted ones, 2 to 6. Depths
    // 16 and 2 are not among the accepted 1, 4, 8, 24 and 32.
    const std::pair<GUID, ULONG> bad[] = {{EncoderCompression, 7},
                                          {EncoderCompression, 1},
                                          {EncoderColorDepth, 16},
                                          {EncoderColorDepth, 2}};
    for (const auto& [guid, value] : bad) {
        SCOPED_TRACE(value);
        TestStream stream;
        const Params params({{guid, value}});
        EXPECT_EQ(saveTo(stream, bitmap.image(), u"image/tiff", params.get()), InvalidParameter);
        // An empty stream shows that the parameters are checked before the header goes out.
        EXPECT_TRUE(stream.bytes.empty());
    }
}

} // namespace
} // namespace EncoderTests
