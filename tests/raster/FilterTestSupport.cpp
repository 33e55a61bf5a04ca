/*
 * Builds the bitmaps, images and contexts that the filter tests draw with, and reads pixels back
 * as plain vectors that compare with ==. The pixel readers share lockedRows, which strips the
 * stride, and differ in the lock format and row length they pass. referenceBlurPass works on
 * packed 24-bit rows such as readBgr returns, so a horizontal call followed by a vertical one
 * gives a full blur to check against.
 */
#include "raster/FilterTestSupport.h"

#include "Drawing/Color.h"
#include "raster/RasterTestSupport.h"

#include <algorithm>
#include <cstring>

namespace FilterTests {

namespace {

// Every pixel of a lock of the whole bitmap in format, rows packed to
// rowBytes.
std::vector<std::uint8_t> lockedRows(Gdiplus::Bitmap& bitmap, Gdiplus::PixelFormat format,
                                     std::size_t rowBytes) {
    const int width = static_cast<int>(bitmap.GetWidth());
    const int height = static_cast<int>(bitmap.GetHeight());
    const Gdiplus::Rect whole(0, 0, width, height);
    Gdiplus::BitmapData data{};
    EXPECT_EQ(bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, format, &data), Gdiplus::Ok);
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows start Stride bytes apart, which can exceed rowBytes through padding, and Stride can
        // be negative; the signed product handles both. Copying rowBytes alone keeps padding out
        // of comparisons.
        std::memcpy(rows.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(data.Scan0) +
                        static_cast<std::ptrdiff_t>(y) * data.Stride,
                    rowBytes);
    }
    bitmap.UnlockBits(&data);
    return rows;
}

} // namespace

std::unique_ptr<Gdiplus::Bitmap> makeBitmap(int width, int height, Gdiplus::PixelFormat format,
                                            const std::function<ARGB(int, int)>& color) {
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, format);
    EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    const Gdiplus::Rect whole(0, 0, width, height);
    Gdiplus::BitmapData data{};
    // The lock is 32-bit ARGB whatever format is, so the loop writes one layout and GDI+ converts
    // it to format when the bits are unlocked.
    EXPECT_EQ(
        bitmap->LockBits(&whole, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data),
        Gdiplus::Ok);
    for (int y = 0; y < height; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
        for (int x = 0; x < width; ++x) {
            const ARGB c = color(x, y);
            std::memcpy(row + 4 * x, &c, sizeof c);
        }
    }
    bitmap->UnlockBits(&data);
    return bitmap;
}

ArgbPixels readArgb(Gdiplus::Bitmap& bitmap) {
    const std::vector<std::uint8_t> rows = lockedRows(
        bitmap, Gdiplus::PixelFormat32bppARGB, static_cast<std::size_t>(bitmap.GetWidth()) * 4u);
    ArgbPixels pixels(rows.size() / 4);
    std::memcpy(pixels.data(), rows.data(), rows.size());
    return pixels;
}

BgrPixels readBgr(Gdiplus::Bitmap& bitmap) {
    return lockedRows(bitmap, Gdiplus::PixelFormat24bppRGB,
                      static_cast<std::size_t>(bitmap.GetWidth()) * 3u);
}

std::vector<std::uint8_t> readRaw(Gdiplus::Bitmap& bitmap) {
    const Gdiplus::PixelFormat format = bitmap.GetPixelFormat();
    // Formats below 8 bits share bytes between pixels: 10 pixels at 1 bit are 10 bits, rounded up
    // to 2 bytes. The unused bits of the last byte are copied too.
    const std::size_t bits =
        static_cast<std::size_t>(bitmap.GetWidth()) * Gdiplus::GetPixelFormatSize(format);
    return lockedRows(bitmap, format, (bits + 7) / 8);
}

std::vector<ARGB> paletteOf(Gdiplus::Bitmap& bitmap) {
    const INT size = bitmap.GetPaletteSize();
    // Words rather than bytes keep the buffer aligned for ColorPalette. The minimum of 8 bytes
    // covers Flags and Count, so Count can be read even when size is 0.
    std::vector<std::uint32_t> words(static_cast<std::size_t>(std::max(size, 8) + 3) / 4);
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(words.data());
    EXPECT_EQ(bitmap.GetPalette(palette, size), Gdiplus::Ok);
    // The colors start at word 2, behind Flags and Count: a size of 1032 gives 258 words, of which
    // 256 are colors.
    return std::vector<ARGB>(words.begin() + 2, words.begin() + 2 + palette->Count);
}

SmartPtr<Drawing::Image> makeImage(int width, int height,
                                   const std::function<ARGB(int, int)>& color) {
    Core::ByteArray pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const ARGB c = color(x, y);
            std::memcpy(pixels.ptr() +
                            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                                4u,
                        &c, sizeof c);
        }
    }
    return SmartPtr<Drawing::Image>(new Drawing::Image(
        width, height, pixels, Drawing::ColorSpace::rgb(), Drawing::ImageFormatPng));
}

BgrPixels referenceBlurPass(const BgrPixels& source, int width, int height,
                            const std::vector<int>& kernel, bool horizontal,
                            const Gdiplus::Rect* region, unsigned channelMask, bool copyOthers) {
    // This comes before region, channelMask and copyOthers are looked at, so they have no effect
    // on such a kernel.
    if (kernel.size() < 2) {
        return source; // nothing to blur: a plain copy
    }
    // Pixels outside the region and channels missing from the mask are never written below, so
    // they keep this start value: the source's or 0.
    BgrPixels out = copyOthers ? source : BgrPixels(source.size(), 0);
    int left = 0;
    int top = 0;
    int right = width;
    int bottom = height;
    if (region != nullptr) {
        left = std::max(0, region->X);
        top = std::max(0, region->Y);
        // The sum is formed in 64 bits because X + Width can overflow an int. X = -5 with Width 20
        // leaves columns 0 to 14.
        right = static_cast<int>(
            std::min<long long>(width, static_cast<long long>(region->X) + region->Width));
        bottom = static_cast<int>(
            std::min<long long>(height, static_cast<long long>(region->Y) + region->Height));
        if (left >= right || top >= bottom) {
            return out;
        }
    }
    const int half = static_cast<int>(kernel.size() / 2);
    auto at = [&](int x, int y, int c) -> std::size_t {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
                   3u +
               static_cast<std::size_t>(c);
    };
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // Positions count from the region's edge, so the window is clipped there and pixels
            // outside the region add nothing.
            const int k = horizontal ? x - left : y - top;
            const int count = horizontal ? right - left : bottom - top;
            for (int c = 0; c < 3; ++c) {
                // Bit 0 selects blue, bit 1 green and bit 2 red, the byte order of a pixel; 7
                // blurs all three.
                if ((channelMask & (1u << c)) == 0) {
                    continue;
                }
                long long sum = 0;
                long long used = 0;
                // With five taps half is 2, so at k = 0 j runs from 0 to 2 and takes kernel
                // entries 2, 3 and 4.
                for (int j = std::max(0, k - half); j <= std::min(count - 1, k + half); ++j) {
                    const long long w = kernel[static_cast<std::size_t>(j - k + half)];
                    const int sx = horizontal ? left + j : x;
                    const int sy = horizontal ? y : top + j;
                    sum += w * source[at(sx, sy, c)];
                    used += w;
                }
                // Dividing by the weights used keeps a flat line flat up to its ends. The quotient
                // is truncated, and used must not be 0.
                out[at(x, y, c)] = static_cast<std::uint8_t>(sum / used);
            }
        }
    }
    return out;
}

void Checksum::add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        // The hash carries on from earlier calls and sizes are not folded in, so order matters but
        // splitting the same bytes over several calls does not.
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
}

SmartPtr<FilterContext> startedContext(float width, float height, bool transparent) {
    auto properties = RasterTests::crispProperties();
    properties.transparentBackground = transparent;
    SmartPtr<FilterContext> context(
        new FilterContext("image/png", RasterTests::newStream(), properties, -1));
    context->startPage(Drawing::SizeF(width, height));
    return context;
}

} // namespace FilterTests
