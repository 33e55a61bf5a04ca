/*
 * Checks the hash key that GPImage derives from a GDI+ bitmap: equal pixels give equal keys, and a
 * different pixel, size or pixel format gives a different one. The tests build bitmaps in memory,
 * pass them through keyOf and compare the strings. Two further concerns are the memory used while
 * hashing and the null result when a bitmap cannot be locked. GDI+ has to be running for as long
 * as a Bitmap exists, so the fixture starts it before each test and shuts it down afterwards.
 */
#include "GPImage/GPImage.h"

#include "platform/Gdiplus.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Drawing::GP::GPImage;
using Gdiplus::Bitmap;
using Gdiplus::Color;

// Locals of a test body are destroyed before TearDown runs, so their bitmaps are gone when GDI+
// shuts down. A bitmap kept as a fixture member would outlive the shutdown.
class GPImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        // A fatal failure in SetUp keeps the test body from running without GDI+.
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token); }

    // A 32-bit ARGB bitmap of 5 x 3 with a distinct color per pixel.
    static std::unique_ptr<Bitmap> pattern() {
        auto bitmap = std::make_unique<Bitmap>(5, 3, Gdiplus::PixelFormat32bppARGB);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // The largest values are 160 and 140, so the casts lose nothing. Pixel (4, 2) is
                // (255, 160, 140, 9), which OneChangedPixelChangesTheKey writes back to restore
                // the key.
                bitmap->SetPixel(
                    x, y, Color(255, static_cast<BYTE>(40 * x), static_cast<BYTE>(70 * y), 9));
            }
        }
        return bitmap;
    }

    // A failed load is recorded and yields an empty string instead of a null dereference. ASSERT
    // macros cannot be used here, since they return without a value.
    static Core::String keyOf(Bitmap* bitmap) {
        const Core::SmartPtr<GPImage> image = GPImage::loadFromBitmap(bitmap);
        EXPECT_FALSE(image.isNull());
        return image.isNull() ? Core::String() : image->getHashKey();
    }

    ULONG_PTR token = 0;
};

TEST_F(GPImageTest, EqualPixelsGiveEqualKeys) {
    const auto a = pattern();
    const auto b = pattern();
    const Core::String key = keyOf(a.get());
    // The key is 32 lower-case hex digits, which is 128 bits.
    EXPECT_EQ(key.length(), 32);
    for (int i = 0; i < key.length(); ++i) {
        const char16_t c = key.charAt(i);
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')) << i;
    }
    EXPECT_EQ(keyOf(b.get()), key);
    EXPECT_EQ(keyOf(a.get()), key) << "loading again reads the same pixels";
}

TEST_F(GPImageTest, OneChangedPixelChangesTheKey) {
    const auto bitmap = pattern();
    const Core::String before = keyOf(bitmap.get());
    const Core::SmartPtr<GPImage> loaded = GPImage::loadFromBitmap(bitmap.get());
    bitmap->SetPixel(4, 2, Color(255, 160, 140, 10)); // blue 9 -> 10
    EXPECT_NE(keyOf(bitmap.get()), before);
    EXPECT_EQ(loaded->getHashKey(), before) << "an image keeps the pixels it was loaded from";
    // Putting the old blue back must bring the old key back: the key depends on the current
    // pixels, not on how they were reached.
    bitmap->SetPixel(4, 2, Color(255, 160, 140, 9));
    EXPECT_EQ(keyOf(bitmap.get()), before);
    bitmap->SetPixel(0, 0, Color(254, 0, 0, 9)); // alpha only
    EXPECT_NE(keyOf(bitmap.get()), before);
}

TEST_F(GPImageTest, SizeAndFormatArePartOfTheKey) {
    // Both bitmaps hold 12 identical pixels, so their 48 pixel bytes match and the dimensions have
    // to make the difference.
    Bitmap wide(6, 2, Gdiplus::PixelFormat32bppARGB); // all transparent black
    Bitmap tall(2, 6, Gdiplus::PixelFormat32bppARGB);
    EXPECT_NE(keyOf(&wide), keyOf(&tall));
    Bitmap opaque32(3, 3, Gdiplus::PixelFormat32bppARGB);
    Bitmap opaque24(3, 3, Gdiplus::PixelFormat24bppRGB);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            opaque32.SetPixel(x, y, Color(255, 0, 0, 0));
        }
    }
    // The same ARGB values through the lock, but bitmaps of different formats.
    EXPECT_NE(keyOf(&opaque32), keyOf(&opaque24));
}

TEST_F(GPImageTest, RowPaddingIsNotPartOfTheKey) {
    // Two caller-memory bitmaps with equal pixels and different bytes in the
    // padding after each row (4 pixels of 4 bytes in a 24-byte stride).
    std::vector<BYTE> first(24 * 2, 0x11);
    std::vector<BYTE> second(24 * 2, 0x77);
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < 16; ++i) {
            // Bytes 0 to 15 of each row are pixels and get equal values; bytes 16 to 23 keep their
            // 0x11 or 0x77 fill.
            first[static_cast<std::size_t>(y * 24 + i)] = static_cast<BYTE>(y * 16 + i);
            second[static_cast<std::size_t>(y * 24 + i)] = static_cast<BYTE>(y * 16 + i);
        }
    }
    // These bitmaps use the vectors' memory directly, so the vectors must outlive them. Declared
    // earlier, they are destroyed later.
    Bitmap a(4, 2, 24, Gdiplus::PixelFormat32bppARGB, first.data());
    Bitmap b(4, 2, 24, Gdiplus::PixelFormat32bppARGB, second.data());
    ASSERT_EQ(a.GetLastStatus(), Gdiplus::Ok);
    ASSERT_EQ(b.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(keyOf(&a), keyOf(&b));
}

// A premultiplied bitmap is read through a converting lock: hashing a large
// one converts a band of rows at a time and never holds a copy of it all.
constexpr int kTallWidth = 300;
constexpr int kTallHeight = 900;

TEST_F(GPImageTest, ATallBitmapIsHashedWithoutACopyOfItsPixels) {
    const auto make = [] {
        auto bitmap =
            std::make_unique<Bitmap>(kTallWidth, kTallHeight, Gdiplus::PixelFormat32bppPARGB);
        Gdiplus::BitmapData data{};
        const Gdiplus::Rect all(0, 0, kTallWidth, kTallHeight);
        EXPECT_EQ(bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite,
                                   Gdiplus::PixelFormat32bppPARGB, &data),
                  Gdiplus::Ok);
        for (int y = 0; y < kTallHeight; ++y) {
            // The offset is signed because a stride may be negative, with rows running upwards in
            // memory.
            auto* row =
                static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
            for (int x = 0; x < kTallWidth; ++x) {
                // Bytes lie in the order blue, green, red, alpha. The casts keep the low 8 bits,
                // so x = 299 is stored as 43.
                row[4 * x] = static_cast<BYTE>(x);
                row[4 * x + 1] = static_cast<BYTE>(y);
                row[4 * x + 2] = static_cast<BYTE>(x ^ y);
                // In a premultiplied format a color channel may not exceed alpha, so full alpha
                // leaves the other three free to take any value.
                row[4 * x + 3] = 255;
            }
        }
        bitmap->UnlockBits(&data);
        return bitmap;
    };
    const auto a = make();
    const auto b = make();
    const std::size_t pixelBytes = std::size_t{4} * kTallWidth * kTallHeight;
    // Reset after both bitmaps are built, so that their own allocations do not count against the
    // hashing.
    TestSupport::CountingAllocator::resetLargest();
    const Core::String key = keyOf(a.get());
    // The pixels take 4 * 300 * 900 = 1080000 bytes, so the limit is 270000, or 225 rows of 1200
    // bytes.
    EXPECT_LT(TestSupport::CountingAllocator::largestAllocation(), pixelBytes / 4);
    EXPECT_EQ(keyOf(b.get()), key);
    // Rows of the first and of the last band count.
    for (const int y : {0, kTallHeight - 1}) {
        const auto changed = make();
        // The pixel really changes: blue at x = 299 was 43 in either row and becomes 3.
        changed->SetPixel(kTallWidth - 1, y, Color(255, 1, 2, 3));
        EXPECT_NE(keyOf(changed.get()), key) << "row " << y;
    }
}

TEST_F(GPImageTest, NullWhenThePixelsCannotBeRead) {
    EXPECT_TRUE(GPImage::loadFromBitmap(nullptr).isNull());
    const auto bitmap = pattern();
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, 5, 3);
    // Holding this lock makes the load's own lock fail, since a bitmap cannot be locked twice at
    // once.
    ASSERT_EQ(
        bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data),
        Gdiplus::Ok);
    EXPECT_TRUE(GPImage::loadFromBitmap(bitmap.get()).isNull()) << "already locked";
    EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok) << "the caller's wrapper status is left alone";
    bitmap->UnlockBits(&data);
    // The same bitmap loads once unlocked, so the failed attempt had no lasting effect.
    EXPECT_FALSE(GPImage::loadFromBitmap(bitmap.get()).isNull());
}

} // namespace
