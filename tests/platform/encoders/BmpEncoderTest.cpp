// BMP output parsed by hand: every header field, bottom-up rows padded to 4
// bytes, 32-bit alpha kept, colour tables without alpha, density per metre.

#include "EncoderTestSupport.h"

namespace EncoderTests {
namespace {

// 47 is no multiple of 4 or 8, so rows do not end on a 4-byte boundary by chance: 47 pixels take 6
// of 8 bytes at 1 bit, 47 of 48 at 8 bits and 141 of 144 at 24 bits. At 4 bits the 24 bytes fit
// exactly, with half a byte spare.
constexpr UINT W = 47, H = 33;

// Entries 1 and 3 are not opaque, so a colour table that kept alpha would differ from the expected
// one. Seven entries is fewer than 4 or 8 bits can index, so the table's length must come from the
// palette and not from the depth.
const std::vector<ARGB> palette7 = {0xFF102030, 0x00FFFFFF, 0xFFFF0000, 0x80405060,
                                    0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// For indexed formats stored gives palette indices, otherwise colours, while expected is always a
// colour. An empty palette means that the test sets none and the bitmap keeps the one it was
// created with.
struct BmpCase {
    const char* name;
    PixelFormat format;
    std::uint16_t bitCount;
    std::vector<ARGB> palette;
    std::function<ARGB(UINT, UINT)> stored;
    std::function<ARGB(UINT, UINT)> expected; // as BmpFile::pixel reports it
};

std::vector<BmpCase> bmpCases() {
    // Indices stay within 0 to 6, the range of palette7: x = 5, y = 2 gives 15 % 7 = 1.
    auto index7 = [](UINT x, UINT y) { return ARGB{(x * y + x) % 7}; };
    auto index2 = [](UINT x, UINT y) { return ARGB{((x / 3) ^ y) & 1u}; };
    // The helper lambdas are captured by value because the returned cases outlive this function's
    // locals.
    auto opaque7 = [index7](UINT x, UINT y) { return palette7[index7(x, y)] | 0xFF000000u; };
    return {
        {"24bppRGB", PixelFormat24bppRGB, 24, {}, patternColour, patternColour},
        {"32bppARGB", PixelFormat32bppARGB, 32, {}, patternWithAlpha, patternWithAlpha},
        {"32bppRGB",
         PixelFormat32bppRGB,
         32,
         {},
         [](UINT x, UINT y) { return patternColour(x, y) & 0x00FFFFFFu; },
         patternColour},
        {"8bppIndexed", PixelFormat8bppIndexed, 8, palette7, index7, opaque7},
        {"4bppIndexed", PixelFormat4bppIndexed, 4, palette7, index7, opaque7},
        {"1bppIndexed",
         PixelFormat1bppIndexed,
         1,
         {},
         index2,
         [index2](UINT x, UINT y) { return index2(x, y) != 0 ? 0xFFFFFFFFu : 0xFF000000u; }},
    };
}

using BmpEncoderTest = EncoderTest;

TEST_F(BmpEncoderTest, HeaderFieldsOfA24BitImage) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    const Bytes bytes = saved(bitmap.image(), u"image/bmp");
    BmpFile bmp;
    ASSERT_TRUE(readBmp(bytes.data(), bytes.size(), bmp));
    const std::uint32_t stride = 144; // 47 × 3 = 141, padded to 4
    EXPECT_EQ(bmp.type, 0x4D42);      // "BM"
    EXPECT_EQ(bmp.fileSize, 54 + stride * H);
    EXPECT_EQ(bytes.size(), bmp.fileSize);
    EXPECT_EQ(bmp.reserved, 0u);
    EXPECT_EQ(bmp.offBits, 54u);
    EXPECT_EQ(bmp.headerSize, 40u);
    EXPECT_EQ(bmp.width, 47);
    EXPECT_EQ(bmp.height, 33); // positive: bottom-up
    EXPECT_EQ(bmp.planes, 1);
    EXPECT_EQ(bmp.bitCount, 24);
    EXPECT_EQ(bmp.compression, 0u); // BI_RGB
    EXPECT_EQ(bmp.sizeImage, stride * H);
    // 96 / 0.0254 is 3779.5, so the density is rounded up here, not cut off.
    EXPECT_EQ(bmp.xPelsPerMeter, 3780); // 96 dpi
    EXPECT_EQ(bmp.yPelsPerMeter, 3780);
    EXPECT_EQ(bmp.clrUsed, 0u);
    EXPECT_EQ(bmp.clrImportant, 0u);
}

TEST_F(BmpEncoderTest, EachPixelFormatKeepsItsDepthAndPixels) {
    for (const BmpCase& c : bmpCases()) {
        SCOPED_TRACE(c.name);
        TestBitmap bitmap(W, H, c.format);
        if (!c.palette.empty()) {
            bitmap.setPalette(c.palette);
        }
        bitmap.fill(c.stored);
        const Bytes bytes = saved(bitmap.image(), u"image/bmp");
        keep(bytes, std::string("bmp-") + c.name + ".bmp");
        BmpFile bmp;
        ASSERT_TRUE(readBmp(bytes.data(), bytes.size(), bmp));
        EXPECT_EQ(bmp.bitCount, c.bitCount);
        // Only depths up to 8 bits have a table. The 1-bit case sets no palette and expects its
        // two default colours, the others expect the seven of palette7.
        const std::uint32_t tableEntries = c.bitCount <= 8 ? (c.palette.empty() ? 2u : 7u) : 0u;
        EXPECT_EQ(bmp.clrUsed, tableEntries);
        EXPECT_EQ(bmp.offBits, 54 + 4 * tableEntries);
        // The stride is worked out by readBmp from width and depth, so this checks the header's
        // size field against an independent value.
        EXPECT_EQ(bmp.sizeImage, bmp.stride * H);
        EXPECT_EQ(bytes.size(), bmp.offBits + bmp.sizeImage);
        int wrong = 0;
        for (UINT y = 0; y < H; ++y) {
            for (UINT x = 0; x < W; ++x) {
                // The count goes up only on a mismatch, because && skips the second operand
                // otherwise. All mismatches are counted but just the first three are printed.
                if (bmp.pixel(static_cast<int>(x), static_cast<int>(y)) != c.expected(x, y) &&
                    wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << bmp.pixel(static_cast<int>(x), static_cast<int>(y))
                                  << " != " << c.expected(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Row padding is zero.
        const std::uint32_t used = (W * c.bitCount + 7) / 8;
        // At 24 bits used is 141 and the stride 144, so bytes 141 to 143 of each row are checked.
        // At 4 and 32 bits the two are equal and the inner loop does not run.
        for (UINT row = 0; row < H; ++row) {
            for (std::uint32_t i = used; i < bmp.stride; ++i) {
                EXPECT_EQ(bmp.pixelData[row * bmp.stride + i], 0) << "row " << row;
            }
        }
    }
}

TEST_F(BmpEncoderTest, ColourTableDropsAlphaAndKeepsColours) {
    TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
    bitmap.setPalette(palette7);
    const Bytes bytes = saved(bitmap.image(), u"image/bmp");
    BmpFile bmp;
    ASSERT_TRUE(readBmp(bytes.data(), bytes.size(), bmp));
    // Must stop the test on a mismatch, since the loop below indexes both tables with the same i.
    ASSERT_EQ(bmp.colorTable.size(), palette7.size());
    for (std::size_t i = 0; i < palette7.size(); ++i) {
        // RGBQUAD: blue, green, red, then the reserved byte, which stays 0.
        EXPECT_EQ(bmp.colorTable[i], palette7[i] & 0x00FFFFFFu) << i;
    }
}

TEST_F(BmpEncoderTest, ResolutionIsWrittenInPixelsPerMetre) {
    TestBitmap bitmap(W, H, PixelFormat32bppARGB);
    bitmap.setResolution(300.0f, 150.0f);
    const Bytes bytes = saved(bitmap.image(), u"image/bmp");
    BmpFile bmp;
    ASSERT_TRUE(readBmp(bytes.data(), bytes.size(), bmp));
    // 300 / 0.0254 is 11811.02 and 150 / 0.0254 is 5905.5, which rounds up to 5906. Different
    // densities per axis show up a swap of x and y.
    EXPECT_EQ(bmp.xPelsPerMeter, 11811);
    EXPECT_EQ(bmp.yPelsPerMeter, 5906);
}

} // namespace
} // namespace EncoderTests
