// GIF output decoded by giflib: 8bppIndexed keeps palette and indices with the
// smallest power-of-two table and the first alpha-0 entry as transparent
// index; other formats are reduced to the halftone palette (nearest colour).

#include "EncoderTestSupport.h"

namespace EncoderTests {
namespace {

// An 8-bit row of 47 pixels is padded to 48 bytes in memory, so an encoder that mistook the stride
// for the width would shift the indices.
constexpr UINT W = 47, H = 33;

GifFile decoded(const Bytes& bytes) {
    GifFile gif;
    // EXPECT and not ASSERT, because gtest's fatal macros can only be used in functions returning
    // void.
    EXPECT_TRUE(readGif(bytes.data(), bytes.size(), gif));
    return gif;
}

std::vector<ARGB> layerDefaultPalette(PixelFormat format) {
    GpBitmap* bitmap = nullptr;
    // With no pixel pointer and a stride of 0, GDI+ allocates the pixels itself; one pixel is
    // enough, since only the palette is wanted.
    EXPECT_EQ(GdipCreateBitmapFromScan0(1, 1, 0, format, nullptr, &bitmap), Ok);
    INT size = 0;
    EXPECT_EQ(GdipGetImagePaletteSize(bitmap, &size), Ok);
    // The size is in bytes and covers the header as well as the entries, hence the division by 4
    // for UINT storage.
    std::vector<UINT> storage(static_cast<std::size_t>(size) / 4);
    auto* palette = reinterpret_cast<ColorPalette*>(storage.data());
    EXPECT_EQ(GdipGetImagePalette(bitmap, palette, size), Ok);
    // Copied out so that the result does not depend on storage or on the bitmap disposed of below.
    std::vector<ARGB> entries(palette->Entries, palette->Entries + palette->Count);
    GdipDisposeImage(bitmap);
    return entries;
}

using GifEncoderTest = EncoderTest;

TEST_F(GifEncoderTest, IndexedImageKeepsItsPaletteAndIndices) {
    TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
    const std::vector<ARGB> palette = {0xFF102030, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    bitmap.setPalette(palette);
    // Uses all five entries and moves each row on by three: row 0 starts 0, 1, 2 and row 1 starts
    // 3, 4, 0. A skipped or repeated row would therefore show up.
    auto index = [](UINT x, UINT y) { return ARGB{(x + 3 * y) % 5}; };
    bitmap.fill(index);
    const Bytes bytes = saved(bitmap.image(), u"image/gif");
    keep(bytes, "gif-indexed.gif");
    const GifFile gif = decoded(bytes);
    EXPECT_EQ(gif.version, "GIF89a");
    EXPECT_EQ(gif.width, W);
    EXPECT_EQ(gif.height, H);
    EXPECT_EQ(gif.imageCount, 1);
    // Five colours need a table of eight. Only the first five are compared below; the contents of
    // the padding entries are left open.
    ASSERT_EQ(gif.colorTable.size(), 8u);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        EXPECT_EQ(gif.colorTable[i], palette[i]) << i;
    }
    // Every palette entry is opaque, so no transparent index is expected.
    EXPECT_EQ(gif.transparentIndex, -1);
    ASSERT_EQ(gif.indices.size(), std::size_t{W} * H);
    for (UINT y = 0; y < H; ++y) {
        for (UINT x = 0; x < W; ++x) {
            ASSERT_EQ(gif.indices[y * W + x], index(x, y)) << x << "," << y;
        }
    }
}

TEST_F(GifEncoderTest, TableIsTheSmallestPowerOfTwoHoldingThePalette) {
    const std::pair<std::size_t, std::size_t> sizes[] = {{1, 2},   {2, 2},     {3, 4},    {16, 16},
                                                         {17, 32}, {129, 256}, {256, 256}};
    for (const auto& [entries, table] : sizes) {
        SCOPED_TRACE(entries);
        TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
        std::vector<ARGB> palette(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            // The low byte is 3 * i modulo 256, which differs for each i below 256, so no two
            // entries are equal. For large i the product carries into the alpha byte, but that is
            // already 0xFF and the entry stays opaque.
            palette[i] = 0xFF000000u | static_cast<ARGB>(i * 0x010203u);
        }
        bitmap.setPalette(palette);
        // The buffer starts zeroed, so this is the only pixel that can differ from index 0. It
        // puts the highest index last in the data, where indices.back() finds it: 255 for the full
        // palette.
        bitmap.put(W - 1, H - 1, static_cast<ARGB>(entries - 1));
        const GifFile gif = decoded(saved(bitmap.image(), u"image/gif"));
        EXPECT_EQ(gif.colorTable.size(), table);
        EXPECT_EQ(gif.indices.back(), entries - 1);
    }
}

TEST_F(GifEncoderTest, LowestIndexWithAlphaZeroIsTheTransparentIndex) {
    TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
    // Entry 1 is half transparent and does not count. Entries 3 and 5 both have alpha 0 and the
    // lower one wins, even though its colour is not black.
    bitmap.setPalette({0xFF000000, 0x80FFFFFF, 0xFFFF0000, 0x00123456, 0xFF00FF00, 0x00000000});
    EXPECT_EQ(decoded(saved(bitmap.image(), u"image/gif")).transparentIndex, 3);
}

TEST_F(GifEncoderTest, FullyTransparentPageIsTransparentEverywhere) {
    // No pixel is written, so the zeroed buffer makes the whole page index 0, the transparent
    // entry.
    TestBitmap bitmap(W, H, PixelFormat8bppIndexed);
    bitmap.setPalette({0x00000000, 0xFFFFFFFF});
    const GifFile gif = decoded(saved(bitmap.image(), u"image/gif"));
    EXPECT_EQ(gif.transparentIndex, 0);
    for (BYTE index : gif.indices) {
        ASSERT_EQ(index, 0);
    }
}

TEST_F(GifEncoderTest, ColourImagesUseTheLayersHalftonePalette) {
    // Left zeroed, which in this format means every pixel has alpha 0; the last check relies on
    // that.
    TestBitmap bitmap(W, H, PixelFormat32bppARGB);
    const GifFile gif = decoded(saved(bitmap.image(), u"image/gif"));
    // Fetched from the library and not spelled out here, so the test follows whatever default
    // palette the library uses.
    const std::vector<ARGB> halftone = layerDefaultPalette(PixelFormat8bppIndexed);
    ASSERT_EQ(halftone.size(), 256u);
    ASSERT_EQ(gif.colorTable.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        // GIF tables have no alpha: the reserved transparent entries are black.
        const ARGB expected = (halftone[i] >> 24) == 0 ? 0xFF000000u : halftone[i];
        EXPECT_EQ(gif.colorTable[i], expected) << i;
    }
    EXPECT_EQ(gif.transparentIndex, -1) << "alpha of colour images is not carried over";
}

TEST_F(GifEncoderTest, ColoursMapToTheNearestHalftoneEntry) {
    struct Mapping {
        ARGB colour;
        BYTE index;
    };
    // The expected indices above 40 fit a colour cube with steps of 0x33, at 40 + 36 * r + 6 * g +
    // b: 0x336699 is step 1, 2, 3 and gives 91. Near misses are included, such as 0x30609C, which
    // also gives 91, and 0x7F7F7F, which goes to the same entry as 0x808080. 0x00336699 shows that
    // alpha plays no part in the match.
    const Mapping mappings[] = {
        {0xFF000000, 0},  {0xFFFFFFFF, 15}, {0xFFFF0000, 9},  {0xFFC0C0C0, 7},
        {0xFF808080, 8},  {0xFF336699, 91}, {0xFF30609C, 91}, {0x00336699, 91},
        {0xFF000033, 41}, {0xFF330000, 76}, {0xFF7F7F7F, 8},  {0xFF9A9A9A, 169},
    };
    // One row with one pixel per mapping, so output index i belongs to mapping i.
    TestBitmap bitmap(std::size(mappings), 1, PixelFormat32bppARGB);
    for (UINT i = 0; i < std::size(mappings); ++i) {
        bitmap.put(i, 0, mappings[i].colour);
    }
    const GifFile gif = decoded(saved(bitmap.image(), u"image/gif"));
    ASSERT_EQ(gif.indices.size(), std::size(mappings));
    for (UINT i = 0; i < std::size(mappings); ++i) {
        EXPECT_EQ(gif.indices[i], mappings[i].index) << std::hex << mappings[i].colour;
    }
}

TEST_F(GifEncoderTest, OtherFormatsArePromotedAndReduced) {
    TestBitmap mono(W, H, PixelFormat1bppIndexed); // default palette: black, white
    // Columns alternate between index 0 and 1, so the first two output pixels cover both colours.
    mono.fill([](UINT x, UINT) { return ARGB{x & 1u}; });
    const GifFile gif = decoded(saved(mono.image(), u"image/gif"));
    // A two-colour source still gets the full 256-entry table, because only 8-bit indexed images
    // keep their own palette.
    ASSERT_EQ(gif.colorTable.size(), 256u);
    EXPECT_EQ(gif.indices[0], 0);  // black
    EXPECT_EQ(gif.indices[1], 15); // white

    TestBitmap rgb(W, H, PixelFormat24bppRGB);
    // Pure blue also checks the channel order: with red and blue swapped the result would be index
    // 9, the entry for red in the mappings above.
    rgb.fill([](UINT, UINT) { return 0xFF0000FFu; });
    EXPECT_EQ(decoded(saved(rgb.image(), u"image/gif")).indices[0], 12); // blue
}

} // namespace
} // namespace EncoderTests
