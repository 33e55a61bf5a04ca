// PNG output decoded by libpng: colour type and depth per pixel format, exact
// pixels at an odd size, palette and tRNS, pHYs, parameters ignored.

#include "EncoderTestSupport.h"

#include <cstdint>
#include <set>
#include <thread>

namespace EncoderTests {
namespace {

// An odd width leaves the last byte of a packed row partly used: 47 pixels take 24 bytes at 4 bits
// each and 6 bytes at 1 bit.
constexpr UINT W = 47, H = 33;

// Premultiplied pattern whose un-premultiplied values are exact: alpha cycles
// 0, 51, 255; at 51 the channels are multiples of 1/5 of the straight value.
ARGB premultipliedPattern(UINT x, UINT y) {
    const ARGB c = patternColour(x, y);
    // The cases run along diagonals, so transparent, partly transparent and opaque pixels are
    // neighbours within each row.
    switch ((x + y) % 3) {
    case 0:
        return 0;
    case 1: {
        // Alpha 51 is a fifth of 255, so premultiplying divides by 5. The division truncates: a
        // channel of 203 is stored as 40.
        const ARGB r = ((c >> 16) & 0xFFu) / 5, g = ((c >> 8) & 0xFFu) / 5, b = (c & 0xFFu) / 5;
        return 51u << 24 | r << 16 | g << 8 | b;
    }
    default:
        return c;
    }
}
// Undoes the premultiplication as the encoder is expected to. A stored 40 becomes 200, not the 203
// of the source pattern, which is why the expected value starts from the stored one. The largest
// stored channel is 51, and 51 * 5 is 255, so no channel spills into the next.
ARGB straightOfPremultiplied(UINT x, UINT y) {
    const ARGB p = premultipliedPattern(x, y);
    if ((p >> 24) != 51u) {
        return p;
    }
    return 51u << 24 | (((p >> 16) & 0xFFu) * 5) << 16 | (((p >> 8) & 0xFFu) * 5) << 8 |
           (p & 0xFFu) * 5;
}

// Transparent entry 1 and half-transparent entry 3 have opaque ones between and after them, so
// both the content and the cut-off of tRNS can be checked. Seven entries also leave most of the
// 8-bit index range without a colour.
const std::vector<ARGB> palette7 = {0xFF102030, 0x00FFFFFF, 0xFFFF0000, 0x80405060,
                                    0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// One pixel format with the PNG header values it should give. Colour type 2 is truecolour, 6
// truecolour with alpha and 3 palette. For indexed formats stored yields palette indices, while
// expected yields the colours they stand for.
struct PngCase {
    const char* name;
    PixelFormat format;
    int colorType;
    int bitDepth;
    std::vector<ARGB> palette;
    std::function<ARGB(UINT, UINT)> stored;   // what the bitmap memory holds
    std::function<ARGB(UINT, UINT)> expected; // what the PNG must decode to
};

std::vector<PngCase> pngCases() {
    std::vector<ARGB> palette16;
    for (ARGB i = 0; i < 16; ++i) {
        // Red rises while green falls, so no two entries are alike and a wrong index shows up as a
        // wrong colour. Entry 15 has red 240, green 15 and blue 105.
        palette16.push_back(0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7));
    }
    const std::vector<ARGB> palette2 = {0xFF800000, 0xFF80C0FF};
    // The indices change from pixel to pixel and stay below the palette size. At (6, 3) this one
    // gives 12 % 7 = 5.
    auto index7 = [](UINT x, UINT y) { return ARGB{(x + 2 * y) % 7}; };
    auto index16 = [](UINT x, UINT y) { return ARGB{(3 * x + y) % 16}; };
    auto index2 = [](UINT x, UINT y) { return ARGB{(x ^ y) & 1u}; };
    // The lambdas copy the local palettes because they outlive this call; palette7 has static
    // storage and needs no capture. The 32bppRGB case stores zero in the unused byte and still
    // expects opaque pixels, so an encoder that took that byte for alpha would fail.
    return {
        {"24bppRGB", PixelFormat24bppRGB, 2, 8, {}, patternColour, patternColour},
        {"32bppRGB",
         PixelFormat32bppRGB,
         2,
         8,
         {},
         [](UINT x, UINT y) { return patternColour(x, y) & 0x00FFFFFFu; },
         patternColour},
        {"32bppARGB", PixelFormat32bppARGB, 6, 8, {}, patternWithAlpha, patternWithAlpha},
        {"32bppPARGB",
         PixelFormat32bppPARGB,
         6,
         8,
         {},
         premultipliedPattern,
         straightOfPremultiplied},
        {"8bppIndexed", PixelFormat8bppIndexed, 3, 8, palette7, index7,
         [index7](UINT x, UINT y) { return palette7[index7(x, y)]; }},
        {"4bppIndexed", PixelFormat4bppIndexed, 3, 4, palette16, index16,
         [palette16, index16](UINT x, UINT y) { return palette16[index16(x, y)]; }},
        {"1bppIndexed", PixelFormat1bppIndexed, 3, 1, palette2, index2,
         [palette2, index2](UINT x, UINT y) { return palette2[index2(x, y)]; }},
    };
}

using PngEncoderTest = EncoderTest;

TEST_F(PngEncoderTest, EachPixelFormatDecodesExactlyWithItsColourTypeAndDepth) {
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.name);
        TestBitmap bitmap(W, H, c.format);
        if (!c.palette.empty()) {
            bitmap.setPalette(c.palette);
        }
        bitmap.fill(c.stored);
        const Bytes bytes = saved(bitmap.image(), u"image/png");
        keep(bytes, std::string("png-") + c.name + ".png");
        PngFile png;
        ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
        EXPECT_EQ(png.width, W);
        EXPECT_EQ(png.height, H);
        EXPECT_EQ(png.colorType, c.colorType);
        EXPECT_EQ(png.bitDepth, c.bitDepth);
        int wrong = 0;
        for (UINT y = 0; y < H; ++y) {
            for (UINT x = 0; x < W; ++x) {
                // wrong++ runs only for a mismatch, so the count is complete while just the first
                // three pixels are printed.
                if (png.pixels.at(x, y) != c.expected(x, y) && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << png.pixels.at(x, y) << " != " << c.expected(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Rows are converted and filtered sixteen bytes or pixels at a time with a
// scalar tail: every width from one pixel to a few vector steps, odd and
// even, in every format, decodes to what the bitmap holds.
TEST_F(PngEncoderTest, EveryWidthAroundTheVectorStepsDecodesExactly) {
    // Values just below, at and just above 16, 32, 48 and 64 run the tail with nothing, one pixel
    // or nearly a full step left over. Widths below 8 also leave a 1-bit row with less than one
    // full byte.
    const UINT widths[] = {1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 97};
    for (const PngCase& c : pngCases()) {
        for (const UINT width : widths) {
            SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(width));
            // More than one row, so filters that look at the row above have real data to work on.
            constexpr UINT height = 7;
            TestBitmap bitmap(width, height, c.format);
            if (!c.palette.empty()) {
                bitmap.setPalette(c.palette);
            }
            bitmap.fill(c.stored);
            const Bytes bytes = saved(bitmap.image(), u"image/png");
            PngFile png;
            ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
            ASSERT_EQ(png.width, width);
            int wrong = 0;
            for (UINT y = 0; y < height; ++y) {
                for (UINT x = 0; x < width; ++x) {
                    if (png.pixels.at(x, y) != c.expected(x, y) && wrong++ < 3) {
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                      << png.pixels.at(x, y) << " != " << c.expected(x, y);
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(PngEncoderTest, PaletteAndTransparencyChunksFollowThePalette) {
    TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
    bitmap.setPalette(palette7);
    const Bytes bytes = saved(bitmap.image(), u"image/png");
    PngFile png;
    ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
    const PngChunk* plte = png.find("PLTE");
    ASSERT_NE(plte, nullptr);
    // Seven entries of three bytes make 21: the chunk is not padded to the 256 colours an 8-bit
    // index could reach.
    EXPECT_EQ(plte->data.size(), 3 * palette7.size());
    EXPECT_EQ(plte->data[6], 0xFF); // entry 2 is red
    EXPECT_EQ(plte->data[7], 0x00);
    const PngChunk* trns = png.find("tRNS");
    ASSERT_NE(trns, nullptr);
    // Up to the last entry with alpha below 255 (entry 3).
    EXPECT_EQ(trns->data, (Bytes{0xFF, 0x00, 0xFF, 0x80}));
}

TEST_F(PngEncoderTest, OpaquePaletteWritesNoTransparencyChunk) {
    // No palette is set, so the one the bitmap was created with is written.
    TestBitmap bitmap(W, H, PixelFormat1bppIndexed);
    const Bytes bytes = saved(bitmap.image(), u"image/png");
    PngFile png;
    ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
    EXPECT_EQ(png.find("tRNS"), nullptr);
    ASSERT_NE(png.find("PLTE"), nullptr);
    EXPECT_EQ(png.find("PLTE")->data, (Bytes{0, 0, 0, 0xFF, 0xFF, 0xFF})); // default black, white
}

TEST_F(PngEncoderTest, IndexPastAShortPaletteDecodesAsTheLayerShowsIt) {
    TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
    bitmap.setPalette({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    // Index 9 lies past the three colours set above. PNG requires each index used to have a
    // palette entry, so the encoder has to extend the palette.
    bitmap.put(5, 6, 9);
    const Bytes bytes = saved(bitmap.image(), u"image/png");
    PngFile png;
    ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
    ARGB shown = 0;
    // The expected colour comes from the library's own pixel read, so the file and the screen have
    // to agree whatever colour such an index is given.
    ASSERT_EQ(GdipBitmapGetPixel(bitmap.bitmap(), 5, 6, &shown), Ok);
    EXPECT_EQ(png.pixels.at(5, 6), shown);
    EXPECT_EQ(png.pixels.at(0, 0), 0xFFFF0000u);
    // Entries 0 to 9 have to exist for index 9, and no more are written: 10 entries of three
    // bytes, 30 in all.
    EXPECT_EQ(png.find("PLTE")->data.size(), 3u * 10);
}

TEST_F(PngEncoderTest, ResolutionBecomesPhysInPixelsPerMetre) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    // Two different values reveal swapped axes, and 150 dpi also reveals truncation, since it has
    // to round up.
    bitmap.setResolution(300.0f, 150.0f);
    const Bytes bytes = saved(bitmap.image(), u"image/png");
    PngFile png;
    ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
    const PngChunk* phys = png.find("pHYs");
    ASSERT_NE(phys, nullptr);
    // 300 dpi = 11811.02 → 11811 px/m, 150 dpi = 5905.51 → 5906 px/m; unit 1 = metre.
    EXPECT_EQ(phys->data, (Bytes{0, 0, 0x2E, 0x23, 0, 0, 0x17, 0x12, 1}));
}

TEST_F(PngEncoderTest, WritesOnlyCriticalChunksAndPhys) {
    TestBitmap bitmap(W, H, PixelFormat32bppARGB);
    const Bytes bytes = saved(bitmap.image(), u"image/png");
    PngFile png;
    ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
    // A text, time or gamma chunk would fail here. The set says what may appear, not what must:
    // this format needs no PLTE, for instance.
    const std::set<std::string> allowed = {"IHDR", "PLTE", "tRNS", "pHYs", "IDAT", "IEND"};
    for (const PngChunk& c : png.chunks) {
        EXPECT_TRUE(allowed.count(c.type) == 1) << c.type;
    }
}

TEST_F(PngEncoderTest, ColorDepthAndUnknownParametersAreIgnored) {
    TestBitmap bitmap(W, H, PixelFormat24bppRGB);
    bitmap.fill(patternColour);
    const Params params({{EncoderColorDepth, 16}, {EncoderQuality, 5}, {EncoderCompression, 99}});
    const Bytes withParams = saved(bitmap.image(), u"image/png", params.get());
    PngFile png;
    ASSERT_TRUE(readPng(withParams.data(), withParams.size(), png));
    EXPECT_EQ(png.bitDepth, 8);
    // Equal bytes show more than equal pixels would: a parameter that changed only the compression
    // would be noticed too.
    EXPECT_EQ(withParams, saved(bitmap.image(), u"image/png"));
}

// Content in bands that make different row filters win: blank rows, rows
// equal to the one above, hashed noise, zeros after it, horizontal ramps with a new offset
// per row, and a smooth two-way gradient. Every pixel format decodes to
// exactly what it holds, whichever filter each row got.
ARGB bandedContent(UINT x, UINT y) {
    // The products wrap modulo 2^32, which is well defined for unsigned values, so the noise is
    // the same on each run.
    std::uint32_t h = (x * 73856093u) ^ (y * 19349663u) ^ 0x9E3779B9u; // noise
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    if (y < 3) {
        return 0xFFFFFFFFu;
    }
    if (y < 9) {
        return 0xFF000000u | (h & 0x00FFFFFFu);
    }
    if (y == 9) {
        return 0xFF000000u; // zero bytes after noise: None
    }
    if (y < 15) {
        // Along a row the value grows by 3 per pixel, while it differs by 97 from the row above,
        // modulo 256. Sub therefore leaves small bytes where Up does not. Row 10 starts at 970 &
        // 0xFF = 202 and row 11 at 43.
        const ARGB offset = (y * 97u) & 0xFFu;
        const ARGB v = (offset + 3u * x) & 0xFFu;
        return 0xFF000000u | v << 16 | v << 8 | v;
    }
    if (y < 18) {
        // Row 14 belongs to the ramps, so the recursion ends after one step. Up turns these rows
        // into zeros.
        return bandedContent(x, 14); // equal to the row above
    }
    // Away from the wrap at 256, Sub leaves 5, 3 and 1 for red, green and blue, and Up leaves 2, 4
    // and 1. Paeth picks the nearer neighbour for each channel and leaves 2, 3 and 1, the smallest
    // sum of the three.
    return 0xFF000000u | ((x * 5u + y * 2u) & 0xFFu) << 16 | ((x * 3u + y * 4u) & 0xFFu) << 8 |
           ((x + y) & 0xFFu);
}

TEST_F(PngEncoderTest, RowsOfEveryFilterDecodeExactlyAtAnOddSize) {
    struct Case {
        const char* name;
        PixelFormat format;
        std::function<ARGB(UINT, UINT)> stored;
        std::function<ARGB(UINT, UINT)> expected;
    };
    const auto withAlpha = [](UINT x, UINT y) {
        // Row 9 is zero in alpha as well, because an opaque alpha byte would keep the row from
        // being all zeros. Elsewhere the lowest alpha bit is set, so no other pixel is fully
        // transparent.
        return y == 9 ? ARGB{0}
                      : (bandedContent(x, y) & 0x00FFFFFFu) | (((x * 11u + y) & 0xFFu) | 1u) << 24;
    };
    // An 8-bit index per byte; the palette maps index i to grey i.
    const auto index = [](UINT x, UINT y) { return bandedContent(x, y) & 0xFFu; };
    const Case cases[] = {
        {"24bppRGB", PixelFormat24bppRGB, bandedContent, bandedContent},
        {"32bppARGB", PixelFormat32bppARGB, withAlpha, withAlpha},
        {"8bppIndexed", PixelFormat8bppIndexed, index,
         [index](UINT x, UINT y) { return 0xFF000000u | index(x, y) * 0x010101u; }},
    };
    std::vector<ARGB> greys;
    // Multiplying by 0x010101 copies the index into the three channels: index 5 becomes 0x050505.
    for (ARGB i = 0; i < 256; ++i) {
        greys.push_back(0xFF000000u | i * 0x010101u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBitmap bitmap(W, H, c.format);
        if (IsIndexedPixelFormat(c.format)) {
            bitmap.setPalette(greys);
        }
        bitmap.fill(c.stored);
        const Bytes bytes = saved(bitmap.image(), u"image/png");
        keep(bytes, std::string("png-filters-") + c.name + ".png");
        PngFile png;
        ASSERT_TRUE(readPng(bytes.data(), bytes.size(), png));
        const std::set<int> used(png.filterTypes.begin(), png.filterTypes.end());
        // The sets are compared whole, so a row using filter 3, Average, fails the test just as a
        // missing filter does.
        EXPECT_EQ(used, (std::set<int>{0, 1, 2, 4})) << "None, Sub, Up and Paeth all taken";
        int wrong = 0;
        for (UINT y = 0; y < H; ++y) {
            for (UINT x = 0; x < W; ++x) {
                if (png.pixels.at(x, y) != c.expected(x, y) && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " (filter " << png.filterTypes[y]
                                  << "): " << std::hex << png.pixels.at(x, y)
                                  << " != " << c.expected(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The encoder keeps its buffers from one image to the next: what it wrote
// before never shows in what it writes next, on this thread or another.
TEST_F(PngEncoderTest, TheSameImageGivesTheSameBytesAfterOtherImagesAndOnAnotherThread) {
    TestBitmap small(W, H, PixelFormat24bppRGB);
    small.fill(patternColour);
    // Wider, taller and with more bytes per pixel than the small image, so bytes left over in a
    // reused buffer would differ from what the small image needs.
    TestBitmap large(3 * W, 2 * H, PixelFormat32bppARGB);
    // The XOR changes the colour channels and leaves alpha at 0xFF. The remainders repeat the
    // banded content across the larger area.
    large.fill([](UINT x, UINT y) { return bandedContent(x % W, y % H) ^ 0x00A5A5A5u; });
    const Bytes first = saved(small.image(), u"image/png");
    // The result is dropped: this save is here only for what it leaves in the kept buffers.
    saved(large.image(), u"image/png");
    EXPECT_EQ(saved(small.image(), u"image/png"), first);
    Bytes elsewhere;
    // Joined at once, so elsewhere is complete before it is compared.
    std::thread([&] { elsewhere = saved(small.image(), u"image/png"); }).join();
    EXPECT_EQ(elsewhere, first);
}

} // namespace
} // namespace EncoderTests
