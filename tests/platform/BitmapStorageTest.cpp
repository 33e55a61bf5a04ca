// Bitmap storage as GDI+ shows it: LockBits layouts and conversions, caller
// memory, clones, absurd sizes.

#include "PlatformTestSupport.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace PlatformTests {
namespace {

using BitmapStorageTest = PlatformTest;

// Pixel 1 starts 4 bytes into the row. Green 0x40 at alpha 0x80 is about 32 when premultiplied and
// about 64 when turned back, so it is allowed to be off by one; full red returns exactly.
TEST_F(BitmapStorageTest, ArgbLockShowsStraightAlphaInBgraOrder) {
    Bitmap bitmap(3, 2, PixelFormat32bppARGB);
    bitmap.SetPixel(1, 0, Color(0x80, 0xFF, 0x40, 0x00));
    BitmapData data{};
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    const BYTE* p = static_cast<const BYTE*>(data.Scan0) + 4;
    EXPECT_EQ(data.Stride, 12);
    EXPECT_EQ(p[0], 0x00); // B
    EXPECT_NEAR(p[1], 0x40, 1);
    EXPECT_EQ(p[2], 0xFF); // straight, not 0x80
    EXPECT_EQ(p[3], 0x80);
    bitmap.UnlockBits(&data);

    // The first lock had to be released before this one, since a bitmap that is already locked
    // answers WrongState. The same red now reads 255 * 128 / 255 = 0x80.
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    p = static_cast<const BYTE*>(data.Scan0) + 4;
    EXPECT_EQ(p[2], 0x80) << "premultiplied view";
    EXPECT_EQ(p[3], 0x80);
    bitmap.UnlockBits(&data);
}

TEST_F(BitmapStorageTest, Rgb24LockIsThreeBytesPerPixelWithRowsPaddedToFour) {
    Bitmap bitmap(5, 3, PixelFormat24bppRGB);
    bitmap.SetPixel(4, 2, Color(0xFF, 0x11, 0x22, 0x33));
    BitmapData data{};
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat24bppRGB, &data), Ok);
    EXPECT_EQ(data.Stride, 16); // 15 bytes padded
    // Last pixel of the last row: two strides of 16 plus four pixels of 3 bytes. Using 15 as the
    // row length would land two bytes too early.
    const BYTE* p = static_cast<const BYTE*>(data.Scan0) + 2 * 16 + 4 * 3;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    bitmap.UnlockBits(&data);
}

// Zeroed storage reads differently by format. With alpha it is transparent; without alpha it is
// opaque black; in the 8-bit format it is index 0, whose palette entry is opaque black.
TEST_F(BitmapStorageTest, NewBitmapsAreZeroedAtNinetySixDpi) {
    for (PixelFormat f : {PixelFormat24bppRGB, PixelFormat32bppARGB, PixelFormat8bppIndexed}) {
        Bitmap bitmap(7, 7, f);
        EXPECT_FLOAT_EQ(bitmap.GetHorizontalResolution(), 96.0f);
        Color c;
        bitmap.GetPixel(3, 3, &c);
        EXPECT_EQ(c.GetValue(), f == PixelFormat32bppARGB ? 0x00000000u : 0xFF000000u) << f;
    }
}

// Seeded random 47 x 33 images written through a lock in one format and read
// back through locks in others; the rules of each conversion checked exactly.
TEST_F(BitmapStorageTest, LockFormatConversionsRoundTrip) {
    const INT w = 47, h = 33;
    // The seed is fixed, so a failure comes back with the same pixels on the next run.
    std::mt19937 rng(20240611u);
    std::vector<ARGB> pixels(static_cast<size_t>(w * h));
    for (ARGB& p : pixels) {
        p = static_cast<ARGB>(rng());
        // About a quarter of the pixels are forced opaque and a quarter fully transparent, so both
        // special cases below get many samples; the rest keep a random alpha.
        const unsigned pick = rng() % 4;
        if (pick == 0) {
            p |= 0xFF000000u;
        } else if (pick == 1) {
            p &= 0x00FFFFFFu;
        }
    }
    // Premultiplies with rounding to the nearest value: 200 at alpha 10 gives (2000 + 127) / 255 =
    // 8. The test compares against this exact rounding, so storage that rounds in another way
    // would count as a mismatch.
    auto premul = [](ARGB s) {
        const unsigned a = s >> 24;
        auto ch = [a](unsigned c) { return (c * a + 127u) / 255u; };
        return (s & 0xFF000000u) | ch((s >> 16) & 0xFF) << 16 | ch((s >> 8) & 0xFF) << 8 |
               ch(s & 0xFF);
    };
    const PixelFormat formats[] = {PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppARGB,
                                   PixelFormat32bppPARGB};
    for (PixelFormat bitmapFormat : formats) {
        Bitmap bitmap(w, h, bitmapFormat);
        BitmapData data{};
        // Write straight ARGB pixels.
        ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
        for (INT y = 0; y < h; ++y) {
            // Copied row by row, since the lock decides the stride and the source rows are packed.
            std::memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride,
                        &pixels[static_cast<size_t>(y * w)], static_cast<size_t>(w) * 4);
        }
        // The unlock is what carries the written ARGB pixels into the bitmap's own format.
        ASSERT_EQ(bitmap.UnlockBits(&data), Ok);

        const bool hasAlpha = IsAlphaPixelFormat(bitmapFormat);
        for (PixelFormat lockFormat : formats) {
            // The area starts at (3, 2) and leaves out two columns at the right and two rows at
            // the bottom. A lock that ignored its rectangle would compare shifted pixels; the same
            // offsets return in the index of src below.
            Rect area(3, 2, w - 5, h - 4);
            ASSERT_EQ(bitmap.LockBits(&area, ImageLockModeRead, lockFormat, &data), Ok);
            int mismatches = 0;
            for (INT y = 0; y < area.Height; ++y) {
                const BYTE* row = static_cast<const BYTE*>(data.Scan0) + y * data.Stride;
                for (INT x = 0; x < area.Width; ++x) {
                    const ARGB src = pixels[static_cast<size_t>((y + 2) * w + x + 3)];
                    const unsigned a = src >> 24;
                    // A bitmap without alpha drops it and keeps the colour as it was, with no
                    // blending against a background.
                    const ARGB stored = hasAlpha ? src : (src | 0xFF000000u);
                    ARGB got = 0;
                    if (lockFormat == PixelFormat24bppRGB) {
                        got = 0xFF000000u | static_cast<ARGB>(row[3 * x + 2]) << 16 |
                              static_cast<ARGB>(row[3 * x + 1]) << 8 | row[3 * x];
                    } else {
                        // Copying four bytes avoids reading an ARGB through a byte pointer. On a
                        // little-endian machine the bytes B, G, R, A form 0xAARRGGBB.
                        std::memcpy(&got, row + 4 * x, 4);
                    }
                    bool ok;
                    if (lockFormat == PixelFormat32bppPARGB) {
                        // For a bitmap without alpha, stored is opaque and premultiplying leaves
                        // it unchanged, so this one check covers both kinds.
                        ok = got == premul(stored);
                    } else {
                        // The straight colour the lock shows, with the stored alpha.
                        const ARGB shown = (got & 0x00FFFFFFu) | (stored & 0xFF000000u);
                        // Without rounding loss the colour must match exactly; this covers opaque
                        // pixels and bitmaps that hold no alpha.
                        if (!hasAlpha || a == 255) {
                            ok = shown == stored;
                        } else if (a == 0) {
                            ok = (got & 0x00FFFFFFu) == 0; // transparent pixels keep no colour
                        } else {
                            // The straight colour cannot be fully recovered, but premultiplying it
                            // again must give the same stored value. At alpha 10, red 200 is
                            // stored as 8 and shown as 204, and (2040 + 127) / 255 is 8 again.
                            ok = premul(shown) == premul(src); // as close as the precision allows
                        }
                        // The alpha byte was masked out of the comparison above, so it is checked
                        // here. A 24-bit lock has none, and a 32bppRGB lock must show its spare
                        // byte as 0xFF.
                        if (lockFormat == PixelFormat32bppARGB) {
                            ok = ok && (got >> 24) == (stored >> 24);
                        } else if (lockFormat == PixelFormat32bppRGB) {
                            ok = ok && (got >> 24) == 0xFF;
                        }
                    }
                    mismatches += ok ? 0 : 1;
                }
            }
            EXPECT_EQ(mismatches, 0) << std::hex << bitmapFormat << " as " << lockFormat;
            ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
        }

        // A Read|Write lock in another format written back unchanged keeps every pixel.
        std::vector<ARGB> before(pixels.size());
        // Taken through pixel reads, not a lock, so the comparison below does not depend on the
        // lock conversions it is testing.
        for (INT y = 0; y < h; ++y) {
            for (INT x = 0; x < w; ++x) {
                before[static_cast<size_t>(y * w + x)] = pixelOf(bitmap.GetNativeBitmap(), x, y);
            }
        }
        for (PixelFormat lockFormat : formats) {
            if (hasAlpha && !IsAlphaPixelFormat(lockFormat)) {
                continue; // an opaque view cannot carry alpha back
            }
            // The buffer is left untouched, yet the unlock may still convert it back. The
            // conversion out and in again must therefore lose nothing, even at low alpha.
            ASSERT_EQ(
                bitmap.LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite, lockFormat, &data),
                Ok);
            ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
            int changed = 0;
            for (INT y = 0; y < h; ++y) {
                for (INT x = 0; x < w; ++x) {
                    changed += pixelOf(bitmap.GetNativeBitmap(), x, y) ==
                                       before[static_cast<size_t>(y * w + x)]
                                   ? 0
                                   : 1;
                }
            }
            EXPECT_EQ(changed, 0) << std::hex << bitmapFormat << " via " << lockFormat;
        }
    }
}

TEST_F(BitmapStorageTest, UserInputBufferLocks) {
    Bitmap bitmap(4, 4, PixelFormat32bppARGB);
    // 3 pixels take 9 bytes, padded to 12, over 2 rows. As 12 is a multiple of 3, the fill loop
    // below can run straight through the padding and still start the second row on a blue byte.
    std::vector<BYTE> buffer(4 * 3 * 2, 0x7F); // a 3 x 2 area in 24bpp, stride 12
    BitmapData data{};
    data.Scan0 = buffer.data();
    data.Stride = 12;
    for (size_t i = 0; i < buffer.size(); i += 3) {
        buffer[i] = 0x10;
        buffer[i + 1] = 0x20;
        buffer[i + 2] = 0x30;
    }
    Rect area(1, 1, 3, 2);
    // Scan0 and Stride must be set before a lock with a user buffer, because here they are input.
    // The pixels reach the bitmap at the unlock.
    ASSERT_EQ(bitmap.LockBits(&area, ImageLockModeWrite | ImageLockModeUserInputBuf,
                              PixelFormat24bppRGB, &data),
              Ok);
    EXPECT_EQ(data.Scan0, buffer.data());
    EXPECT_EQ(buffer[0], 0x10) << "a write-only user buffer is not overwritten";
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    Color c;
    // (3, 2) is the last pixel of the area, which covers x 1 to 3 and y 1 to 2, while (0, 0) lies
    // outside it. Bytes 0x10, 0x20, 0x30 are blue, green, red, hence 0xFF302010.
    bitmap.GetPixel(3, 2, &c);
    EXPECT_EQ(c.GetValue(), 0xFF302010u);
    bitmap.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0u);

    std::vector<BYTE> readBack(16 * 4);
    data.Scan0 = readBack.data();
    data.Stride = 16;
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead | ImageLockModeUserInputBuf,
                              PixelFormat32bppARGB, &data),
              Ok);
    // Row 1, pixel 1, red byte: the first pixel of the area written above. Its alpha is 0xFF
    // because the 24-bit data had none.
    EXPECT_EQ(readBack[16 + 4 + 2], 0x30);
    EXPECT_EQ(readBack[16 + 4 + 3], 0xFF);
    bitmap.UnlockBits(&data);
}

TEST_F(BitmapStorageTest, LockErrors) {
    Bitmap bitmap(10, 10, PixelFormat24bppRGB);
    BitmapData data{}, second{};
    // The first rectangle ends at x = 5 + 6 = 11 in a bitmap 10 wide. Rectangles that do not fit
    // are refused, not clipped.
    Rect outside(5, 5, 6, 2), negative(-1, 0, 2, 2), empty(0, 0, 0, 3);
    EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat24bppRGB, &data),
              InvalidParameter);
    EXPECT_EQ(bitmap.LockBits(&negative, ImageLockModeRead, PixelFormat24bppRGB, &data),
              InvalidParameter);
    EXPECT_EQ(bitmap.LockBits(&empty, ImageLockModeRead, PixelFormat24bppRGB, &data),
              InvalidParameter);
    EXPECT_EQ(bitmap.LockBits(nullptr, 0, PixelFormat24bppRGB, &data), InvalidParameter);
    EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat48bppRGB, &data),
              InvalidParameter);
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    // One lock at a time, even when both only read. Drawing is refused as well until the unlock,
    // and a second unlock has nothing left to release.
    EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &second),
              WrongState);
    Graphics g(&bitmap);
    SolidBrush red{Color(kRed)};
    EXPECT_EQ(g.FillRectangle(&red, 0.0f, 0.0f, 5.0f, 5.0f), WrongState);
    EXPECT_EQ(bitmap.UnlockBits(&data), Ok);
    EXPECT_EQ(bitmap.UnlockBits(&data), WrongState);
}

TEST_F(BitmapStorageTest, CallerMemoryIsAliasedNotCopied) {
    struct Case {
        PixelFormat format;
        bool bottomUp;
    };
    const Case cases[] = {{PixelFormat32bppARGB, false},  {PixelFormat32bppARGB, true},
                          {PixelFormat24bppRGB, false},   {PixelFormat24bppRGB, true},
                          {PixelFormat32bppPARGB, false}, {PixelFormat32bppRGB, true},
                          {PixelFormat8bppIndexed, false}};
    for (const Case& k : cases) {
        const INT w = 6, h = 5;
        const INT bpp = static_cast<INT>(GetPixelFormatSize(k.format)) / 8;
        // The row is rounded up to 4 bytes and given 4 more. In 24bpp, 6 pixels take 18 bytes,
        // which become 20 and then 24.
        const INT stride = (w * bpp + 3) / 4 * 4 + 4; // extra padding is allowed
        std::vector<BYTE> memory(static_cast<size_t>(stride * h), 0);
        // For a bottom-up image scan0 points at the last row in memory, and the negative stride
        // walks back to the start. With a stride of 24 and 5 rows, image row 0 begins at byte 96
        // and row 4 at byte 0.
        BYTE* scan0 = k.bottomUp ? memory.data() + (h - 1) * stride : memory.data();
        Bitmap bitmap(w, h, k.bottomUp ? -stride : stride, k.format, scan0);
        ASSERT_EQ(bitmap.GetLastStatus(), Ok) << k.format;
        // Returns the first byte of an image pixel, blue in the RGB formats, whichever way the
        // rows run. The checks below can thus use image coordinates throughout.
        auto byteAt = [&](INT x, INT y) -> BYTE& {
            return scan0[y * (k.bottomUp ? -stride : stride) + x * bpp];
        };

        // Caller writes, bitmap reads.
        byteAt(2, 3) = 0x44;
        Color c;
        bitmap.GetPixel(2, 3, &c);
        if (k.format == PixelFormat8bppIndexed) {
            // Index 0x44 is 68, which is 28 past the start of the cube at 40: red 0, green 4, blue
            // 4. Four steps of 0x33 make 0xCC.
            EXPECT_EQ(c.GetValue(), 0xFF00CCCCu) << "palette entry 0x44 of the halftone cube";
        } else {
            // The other bytes of the pixel are 0. Premultiplied memory with alpha 0 reads as no
            // colour at all, while 32bppARGB caller memory is straight and still gives back the
            // blue at alpha 0.
            EXPECT_EQ(c.GetBlue(), k.format == PixelFormat32bppPARGB ? 0u : 0x44u) << k.format;
        }
        // Bitmap writes, caller reads.
        bitmap.SetPixel(1, 4, Color(0xFF, 0x01, 0x02, 0x03));
        if (k.format != PixelFormat8bppIndexed) {
            EXPECT_EQ(byteAt(1, 4), 0x03);
            EXPECT_EQ((&byteAt(1, 4))[2], 0x01);
        }
        // Drawing lands in caller memory and leaves other bytes alone.
        if (!IsIndexedPixelFormat(k.format)) {
            // These marks are set before the snapshot, so they belong to the state that drawing
            // must preserve.
            byteAt(0, 0) = 0x55;
            if (bpp == 4) {
                (&byteAt(0, 0))[3] = 0x33; // partial alpha must survive an unrelated draw
            }
            const std::vector<BYTE> snapshot = memory;
            Graphics g(&bitmap);
            SolidBrush red{Color(kRed)};
            ASSERT_EQ(g.FillRectangle(&red, 3.0f, 0.0f, 2.0f, 2.0f), Ok);
            // The fill covers x 3 to 4 and y 0 to 1. Its red is looked up in the caller's bytes
            // directly, with no lock or flush in between.
            EXPECT_EQ((&byteAt(3, 1))[2], 0xFF) << k.format;
            EXPECT_EQ((&byteAt(4, 0))[0], 0x00);
            int otherChanges = 0;
            for (INT y = 0; y < h; ++y) {
                for (INT x = 0; x < w; ++x) {
                    if ((x == 3 || x == 4) && y < 2) {
                        continue;
                    }
                    // The offset is taken from the start of the buffer, not from scan0, so it is
                    // never negative for bottom-up rows. Only pixel bytes are compared; the
                    // padding at the row ends is not.
                    const size_t off = static_cast<size_t>(&byteAt(x, y) - memory.data());
                    otherChanges +=
                        std::memcmp(&memory[off], &snapshot[off], static_cast<size_t>(bpp)) != 0
                            ? 1
                            : 0;
                }
            }
            EXPECT_EQ(otherChanges, 0) << k.format << (k.bottomUp ? " bottom-up" : "");
        }
        // A lock in the bitmap's own format shows the caller's memory itself.
        BitmapData data{};
        // The same address and the same sign of stride mean that no copy was made. For bottom-up
        // memory the lock must report the negative stride.
        ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, k.format, &data), Ok);
        EXPECT_EQ(data.Scan0, scan0);
        EXPECT_EQ(data.Stride, k.bottomUp ? -stride : stride);
        bitmap.UnlockBits(&data);
    }
}

// Caller memory in 32bppARGB holds straight alpha however opaque it starts:
// a translucent colour copied onto an opaque buffer is stored as it is, not
// premultiplied, on the first draw and on a later one.
TEST_F(BitmapStorageTest, OpaqueCallerMemoryKeepsStraightAlphaWhenDrawnOn) {
    const INT w = 4, h = 2;
    std::vector<BYTE> memory(static_cast<size_t>(w * h * 4), 0xFF); // opaque white
    Bitmap bitmap(w, h, w * 4, PixelFormat32bppARGB, memory.data());
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    Graphics g(&bitmap);
    // Source copy replaces the pixel. Blending over opaque white would leave the alpha at 0xFF and
    // show nothing about how a translucent colour is stored.
    g.SetCompositingMode(CompositingModeSourceCopy);
    SolidBrush halfRed{Color(0x80, 0xFF, 0x00, 0x00)};
    // The second fill finds a buffer that is no longer opaque throughout, because the first left
    // alpha 0x80 at x 0. Premultiplied storage would show 0x80 for red instead of 0xFF.
    for (const INT x : {0, 2}) {
        ASSERT_EQ(g.FillRectangle(&halfRed, static_cast<REAL>(x), 0.0f, 1.0f, 1.0f), Ok);
        const BYTE* p = memory.data() + 4 * x;
        EXPECT_EQ(p[3], 0x80) << x;
        EXPECT_EQ(p[2], 0xFF) << "red stays full, x = " << x;
        EXPECT_EQ(p[0], 0x00) << x;
    }
}

// Malformed arguments answer InvalidParameter, and well-formed but oversized ones OutOfMemory.
TEST_F(BitmapStorageTest, CreationRefusesBadAndAbsurdSizesWithoutAllocating) {
    struct Case {
        INT w, h, stride;
        PixelFormat format;
        bool withMemory;
        Status want;
    };
    // A 24-bit row of 10 pixels needs 32 bytes: a stride of 20 is a multiple of 4 but too short,
    // and 0 is refused once memory is given. In the last case the stride of 1 << 22 is exactly
    // 2^20 pixels of 4 bytes, so the total of 2^42 bytes is the only reason left to refuse.
    const Case cases[] = {
        {0, 10, 0, PixelFormat32bppARGB, false, InvalidParameter},
        {10, -1, 0, PixelFormat32bppARGB, false, InvalidParameter},
        {1000000000, 1000000000, 0, PixelFormat32bppARGB, false, OutOfMemory},
        {40000, 10, 0, PixelFormat32bppARGB, false, OutOfMemory},    // beyond Cairo's 32767
        {30000, 30000, 0, PixelFormat32bppARGB, false, OutOfMemory}, // 3.6 GB
        {0x7FFFFFFF, 16, 0, PixelFormat1bppIndexed, false, OutOfMemory},
        {100000, 100000, 0, PixelFormat8bppIndexed, false, OutOfMemory},
        {10, 10, 0, PixelFormat16bppRGB565, false, InvalidParameter},
        {10, 10, 6, PixelFormat24bppRGB, true, InvalidParameter},  // stride not a multiple of 4
        {10, 10, 20, PixelFormat24bppRGB, true, InvalidParameter}, // stride shorter than a row
        {10, 10, 0, PixelFormat24bppRGB, true, InvalidParameter},
        {1 << 20, 1 << 20, 1 << 22, PixelFormat32bppARGB, true, OutOfMemory},
    };
    // Far smaller than the bitmaps described with it, so a refused creation must not read or write
    // through the pointer.
    BYTE dummy[64] = {};
    for (const Case& k : cases) {
        GpBitmap* b = nullptr;
        EXPECT_EQ(GdipCreateBitmapFromScan0(k.w, k.h, k.stride, k.format,
                                            k.withMemory ? dummy : nullptr, &b),
                  k.want)
            << k.w << "x" << k.h;
        // A refused creation leaves the result pointer null, so there is nothing for the test to
        // release.
        EXPECT_EQ(b, nullptr);
    }
}

TEST_F(BitmapStorageTest, CloneAreaConvertsAndRefusesRectanglesOutside) {
    Bitmap src(20, 10, PixelFormat32bppARGB);
    src.SetResolution(300.0f, 150.0f);
    src.SetPixel(5, 3, Color(0xFF, 0x10, 0x20, 0x30));
    // This pixel has a colour but no opacity. In the 24-bit clone it becomes opaque black, not
    // 0x102030, since the source keeps no colour for transparent pixels.
    src.SetPixel(6, 3, Color(0x00, 0x10, 0x20, 0x30));
    std::unique_ptr<Bitmap> clone(src.Clone(5, 3, 4, 2, PixelFormat24bppRGB));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetWidth(), 4u);
    EXPECT_EQ(clone->GetHeight(), 2u);
    EXPECT_EQ(clone->GetPixelFormat(), PixelFormat24bppRGB);
    EXPECT_FLOAT_EQ(clone->GetHorizontalResolution(), 300.0f);
    EXPECT_FLOAT_EQ(clone->GetVerticalResolution(), 150.0f);
    Color c;
    // Clone pixel (0, 0) is source pixel (5, 3), and (1, 0) is (6, 3). The clone also takes over
    // both resolutions, which differ so that a swap would show.
    clone->GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFF102030u);
    clone->GetPixel(1, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFF000000u);

    struct Outside {
        INT x, y, w, h;
    };
    // 15 + 6 passes the width of 20 and 9 + 2 the height of 10. The last case starts at the
    // largest INT, where x + width no longer fits in 32 bits, so a bounds test using that sum
    // would need a wider type.
    for (const Outside& o : {Outside{15, 0, 6, 1}, Outside{0, 9, 1, 2}, Outside{-1, 0, 2, 2},
                             Outside{0, 0, 0, 1}, Outside{0x7FFFFFFF, 0, 2, 1}}) {
        GpBitmap* out = nullptr;
        // Bad rectangles answer OutOfMemory here, whereas LockBits answers InvalidParameter for
        // them.
        EXPECT_EQ(GdipCloneBitmapAreaI(o.x, o.y, o.w, o.h, PixelFormat32bppARGB,
                                       src.GetNativeBitmap(), &out),
                  OutOfMemory);
        EXPECT_EQ(out, nullptr);
    }
    // The wrapper has no status to return, so it gives back a null pointer and records the failure
    // on the source bitmap.
    EXPECT_EQ(src.Clone(15, 0, 6, 1, PixelFormat32bppARGB), nullptr);
    EXPECT_EQ(src.GetLastStatus(), OutOfMemory);
}

TEST_F(BitmapStorageTest, GraphicsOnIndexedBitmapsIsRefused) {
    for (PixelFormat f : {PixelFormat1bppIndexed, PixelFormat4bppIndexed, PixelFormat8bppIndexed}) {
        Bitmap bitmap(8, 8, f);
        Graphics g(&bitmap);
        // The refused constructor leaves no native graphics. Later calls then fail with
        // InvalidParameter for the missing object, and Save answers 0 instead of a state.
        EXPECT_EQ(g.GetLastStatus(), OutOfMemory);
        EXPECT_EQ(g.GetNativeGraphics(), nullptr);
        SolidBrush red{Color(kRed)};
        EXPECT_EQ(g.FillRectangle(&red, 0.0f, 0.0f, 1.0f, 1.0f), InvalidParameter);
        EXPECT_EQ(g.SetSmoothingMode(SmoothingModeAntiAlias), InvalidParameter);
        EXPECT_EQ(g.Save(), 0u);
    }
}

} // namespace
} // namespace PlatformTests
