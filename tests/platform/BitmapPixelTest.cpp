// GetPixel/SetPixel on every format, palettes, and the cost of a page pass.

#include "PlatformTestSupport.h"

#include <vector>

namespace PlatformTests {
namespace {

using BitmapPixelTest = PlatformTest;

// Pixel 6 is written and its neighbours 5 and 7 are read back. At 1 bit per pixel all three share
// byte 0; at 4 bits, pixels 6 and 7 share byte 3. A write that masks the wrong bits therefore
// shows up in a neighbour.
TEST_F(BitmapPixelTest, SetThenGetOnEveryFormat) {
    struct Case {
        PixelFormat format;
        ARGB set;
        ARGB get;
    };
    // Indexed formats store the nearest palette entry. 0xFF340065 is one step away from 0xFF330066
    // in red and in blue, so that entry is read back. In the two-colour palette, 0xE0 is 31 from
    // white and 224 from black, so it becomes white.
    const Case cases[] = {
        {PixelFormat32bppARGB, 0xFF123456, 0xFF123456},
        {PixelFormat32bppARGB, 0x00000000, 0x00000000},
        {PixelFormat32bppARGB, 0x00FFFFFF, 0x00000000}, // transparent keeps no colour
        {PixelFormat32bppPARGB, 0xFF123456, 0xFF123456},
        {PixelFormat32bppPARGB, 0x80FF0000, 0x80FF0000},
        {PixelFormat32bppRGB, 0x80123456, 0xFF123456}, // alpha dropped
        {PixelFormat24bppRGB, 0xFF123456, 0xFF123456},
        {PixelFormat24bppRGB, 0x00ABCDEF, 0xFFABCDEF},
        {PixelFormat8bppIndexed, 0xFF330066, 0xFF330066}, // exact cube entry
        {PixelFormat8bppIndexed, 0xFF340065, 0xFF330066}, // nearest entry
        {PixelFormat8bppIndexed, 0x00000000, 0x00000000}, // a transparent entry
        {PixelFormat8bppIndexed, 0xFFC0C0C0, 0xFFC0C0C0}, // silver, a standard colour
        {PixelFormat4bppIndexed, 0xFF7F0000, 0xFF800000},
        {PixelFormat4bppIndexed, 0xFFFFFFFF, 0xFFFFFFFF},
        {PixelFormat1bppIndexed, 0xFFE0E0E0, 0xFFFFFFFF},
        {PixelFormat1bppIndexed, 0xFF202020, 0xFF000000},
    };
    for (const Case& k : cases) {
        Bitmap bitmap(11, 3, k.format);
        // Neighbours of the target pixel must not change (sub-byte formats).
        Color before;
        // One reading serves for both neighbours, since a new bitmap holds the same value
        // throughout.
        bitmap.GetPixel(5, 1, &before);
        ASSERT_EQ(bitmap.SetPixel(6, 1, Color(k.set)), Ok) << k.format;
        Color c;
        ASSERT_EQ(bitmap.GetPixel(6, 1, &c), Ok);
        EXPECT_EQ(c.GetValue(), k.get) << std::hex << k.format << " set " << k.set;
        Color left, right;
        bitmap.GetPixel(5, 1, &left);
        bitmap.GetPixel(7, 1, &right);
        EXPECT_EQ(left.GetValue(), before.GetValue());
        EXPECT_EQ(right.GetValue(), before.GetValue());
    }
}

// One pixel per alpha value, with x used as the alpha. Alpha itself must come back exactly; only
// the colour channels may lose precision.
TEST_F(BitmapPixelTest, EveryOpacityRoundTripsWithinItsPrecision) {
    Bitmap bitmap(256, 1, PixelFormat32bppARGB);
    for (INT a = 0; a < 256; ++a) {
        bitmap.SetPixel(a, 0, Color(static_cast<BYTE>(a), 200, 100, 7));
    }
    for (INT a = 0; a < 256; ++a) {
        Color c;
        bitmap.GetPixel(a, 0, &c);
        EXPECT_EQ(c.GetAlpha(), a);
        // Fully transparent pixels come back as plain 0. Leaving the loop early also keeps the
        // tolerance below from dividing by zero.
        if (a == 0) {
            EXPECT_EQ(c.GetValue(), 0u);
            continue;
        }
        // Premultiplied storage keeps a channel to within 255 / (2a) + 1.
        const int tolerance = 255 / (2 * a) + 1;
        // At alpha 10, red 200 is stored as 200 * 10 / 255, rounded to 8, and comes back as 8 *
        // 255 / 10 = 204; the tolerance is 255 / 20 + 1 = 13. At alpha 255 it is 1, but the exact
        // check below allows no error at all.
        EXPECT_NEAR(c.GetRed(), 200, tolerance) << a;
        EXPECT_NEAR(c.GetGreen(), 100, tolerance) << a;
        EXPECT_NEAR(c.GetBlue(), 7, tolerance) << a;
        if (a == 255) {
            EXPECT_EQ(c.GetValue(), 0xFFC86407u);
        }
    }
}

// Valid coordinates run from 0 to 3, so 4 is the first one past the edge. Three calls fail, yet
// one read of the status clears it, because the wrapper holds a single status and not a queue.
TEST_F(BitmapPixelTest, OutOfRangePixelsAreRefused) {
    Bitmap bitmap(4, 4, PixelFormat24bppRGB);
    Color c;
    EXPECT_EQ(bitmap.GetPixel(4, 0, &c), InvalidParameter);
    EXPECT_EQ(bitmap.GetPixel(0, -1, &c), InvalidParameter);
    EXPECT_EQ(bitmap.SetPixel(-1, 0, Color(kRed)), InvalidParameter);
    EXPECT_EQ(bitmap.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(bitmap.GetLastStatus(), Ok);
}

// A palette takes 8 bytes for flags and count plus 4 for each entry: 8 + 4 * 2 = 16, 8 + 4 * 16 =
// 72 and 8 + 4 * 256 = 1032. A buffer one byte shorter is refused. The first entry is black and
// the last white in all three formats.
TEST_F(BitmapPixelTest, DefaultPalettes) {
    struct Case {
        PixelFormat format;
        INT size;
        UINT count;
    };
    for (const Case& k : {Case{PixelFormat1bppIndexed, 16, 2}, Case{PixelFormat4bppIndexed, 72, 16},
                          Case{PixelFormat8bppIndexed, 1032, 256}}) {
        Bitmap bitmap(4, 4, k.format);
        ASSERT_EQ(bitmap.GetPaletteSize(), k.size);
        std::vector<BYTE> buffer(static_cast<size_t>(k.size));
        auto* palette = reinterpret_cast<ColorPalette*>(buffer.data());
        ASSERT_EQ(bitmap.GetPalette(palette, k.size), Ok);
        EXPECT_EQ(palette->Count, k.count);
        EXPECT_EQ(palette->Entries[0], 0xFF000000u);
        EXPECT_EQ(palette->Entries[k.count - 1], 0xFFFFFFFFu);
        EXPECT_EQ(bitmap.GetPalette(palette, k.size - 1), InvalidParameter);
    }
    Bitmap halftone(1, 1, PixelFormat8bppIndexed);
    std::vector<BYTE> buffer(1032);
    auto* palette = reinterpret_cast<ColorPalette*>(buffer.data());
    halftone.GetPalette(palette, 1032);
    EXPECT_EQ(palette->Flags, static_cast<UINT>(PaletteFlagsHalftone));
    EXPECT_EQ(palette->Entries[7], 0xFFC0C0C0u);
    EXPECT_EQ(palette->Entries[8], 0xFF808080u);
    // The 256 entries are 16 standard colours, 24 transparent ones and a 6 x 6 x 6 cube from index
    // 40. A cube colour sits at 40 + 36r + 6g + b, each step being 0x33, so one step of green is
    // entry 46 and one step of red entry 76.
    for (int i = 16; i < 40; ++i) {
        EXPECT_EQ(palette->Entries[i], 0u) << i;
    }
    EXPECT_EQ(palette->Entries[40], 0xFF000000u);
    EXPECT_EQ(palette->Entries[41], 0xFF000033u) << "blue varies fastest";
    EXPECT_EQ(palette->Entries[46], 0xFF003300u);
    EXPECT_EQ(palette->Entries[76], 0xFF330000u);
}

TEST_F(BitmapPixelTest, SetPaletteChangesColoursAndChecksTheCount) {
    Bitmap bitmap(8, 1, PixelFormat1bppIndexed);
    bitmap.SetPixel(3, 0, Color(kWhite)); // index 1
    // ColorPalette declares a single entry, so this struct repeats its layout with room for two
    // and is cast when passed.
    struct {
        UINT flags, count;
        ARGB entries[2];
    } two{0, 2, {0xFFFF0000u, 0x800000FFu}};
    // The stored indices stay as they are: pixel 3 keeps index 1 and now shows the second entry,
    // half-transparent blue, while the untouched pixel 2 shows the first.
    ASSERT_EQ(bitmap.SetPalette(reinterpret_cast<ColorPalette*>(&two)), Ok);
    Color c;
    bitmap.GetPixel(3, 0, &c);
    EXPECT_EQ(c.GetValue(), 0x800000FFu);
    bitmap.GetPixel(2, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    struct {
        UINT flags, count;
        ARGB entries[3];
    } three{0, 3, {0, 0, 0}};
    // One bit can address two entries, so a palette of three is refused.
    EXPECT_EQ(bitmap.SetPalette(reinterpret_cast<ColorPalette*>(&three)), InvalidParameter);

    // The transparent GIF page: every entry's alpha set to 0, installed back.
    Bitmap page(4, 4, PixelFormat8bppIndexed);
    std::vector<BYTE> buffer(static_cast<size_t>(page.GetPaletteSize()));
    auto* palette = reinterpret_cast<ColorPalette*>(buffer.data());
    page.GetPalette(palette, static_cast<INT>(buffer.size()));
    for (UINT i = 0; i < palette->Count; ++i) {
        palette->Entries[i] &= 0x00FFFFFFu;
    }
    ASSERT_EQ(page.SetPalette(palette), Ok);
    page.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetAlpha(), 0);
}

// Pixel x lies in byte x / 8 under the mask 0x80 >> (x % 8). Pixel 9 of the second row is
// therefore in byte 1 of that row, with mask 0x40.
TEST_F(BitmapPixelTest, IndexedLocksShowIndices) {
    Bitmap bitmap(10, 2, PixelFormat1bppIndexed);
    bitmap.SetPixel(0, 0, Color(kWhite));
    bitmap.SetPixel(9, 1, Color(kWhite));
    BitmapData data{};
    // The lock asks for writing as well as reading, because the test changes a byte in the buffer
    // and expects the bitmap to show it after the unlock.
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite,
                              PixelFormat1bppIndexed, &data),
              Ok);
    const BYTE* bytes = static_cast<const BYTE*>(data.Scan0);
    EXPECT_EQ(bytes[0], 0x80) << "MSB is the leftmost pixel";
    EXPECT_EQ(bytes[data.Stride + 1], 0x40);
    static_cast<BYTE*>(data.Scan0)[0] = 0x01; // pixel 7 white, pixel 0 black
    bitmap.UnlockBits(&data);
    Color c;
    bitmap.GetPixel(7, 0, &c);
    EXPECT_EQ(c.GetValue(), kWhite);
    bitmap.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), kBlack);
}

// Its time is measured in bench/platform.
TEST_F(BitmapPixelTest, PagePassOfGetAndSetPixel) {
    // 2550 x 3300 is 8,415,000 pixels, each read once and written once.
    const INT w = 2550, h = 3300;
    Bitmap page(w, h, PixelFormat32bppARGB);
    GpBitmap* native = page.GetNativeBitmap();
    unsigned long long sum = 0;
    for (INT x = 0; x < w; ++x) {
        for (INT y = 0; y < h; ++y) {
            ARGB c = 0;
            GdipBitmapGetPixel(native, x, y, &c);
            // Each pixel is read before it is written, so the sum stays 0 if the new bitmap is
            // zeroed and no write reaches a pixel still to be read.
            sum += c;
            GdipBitmapSetPixel(native, x, y, 0xFF000000u | static_cast<ARGB>(x));
        }
    }
    EXPECT_EQ(sum, 0u);
    Color c;
    // Pixels hold their own x under an opaque alpha: 300 is 0x12C, hence 0xFF00012C.
    page.GetPixel(300, 17, &c);
    EXPECT_EQ(c.GetValue(), 0xFF00012Cu);
}

} // namespace
} // namespace PlatformTests
