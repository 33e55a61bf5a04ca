// Encoders read an image in bands of rows locked by LockBits, never as one
// converted copy. Images here are layer-allocated, as a page drawn by Graphics
// is (24-bit ones are then read in place, 32-bit ones converted band by band),
// and several bands tall, with a partial last band, or wider than a band;
// every decoded row must be the row at its own height, top-down (PNG, TIFF)
// and bottom-up (BMP) alike.

#include "EncoderTestSupport.h"

namespace EncoderTests {
namespace {

// A colour unique to each row within 2^16 rows; opaque, so that the
// premultiplied store gives the colour back exactly.
ARGB rowPattern(UINT x, UINT y) {
    return 0xFF000000u | ((y & 0xFFu) << 16) | (((y >> 8) ^ x) & 0xFFu) << 8 | ((x * 7u) & 0xFFu);
}

// A bitmap whose pixels the layer owns, filled through a write lock.
class LayerBitmap {
public:
    LayerBitmap(UINT width, UINT height, PixelFormat format) {
        EXPECT_EQ(GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                            format, nullptr, &bitmap_),
                  Ok);
        if (bitmap_ == nullptr) {
            return;
        }
        const Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        BitmapData data{};
        const bool locked = GdipBitmapLockBits(bitmap_, &all, ImageLockModeWrite,
                                               PixelFormat32bppARGB, &data) == Ok;
        EXPECT_TRUE(locked);
        if (!locked) {
            return;
        }
        for (UINT y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<ARGB*>(static_cast<BYTE*>(data.Scan0) +
                                                static_cast<std::ptrdiff_t>(y) * data.Stride);
            for (UINT x = 0; x < width; ++x) {
                row[x] = rowPattern(x, y);
            }
        }
        EXPECT_EQ(GdipBitmapUnlockBits(bitmap_, &data), Ok);
    }
    ~LayerBitmap() {
        if (bitmap_ != nullptr) {
            GdipDisposeImage(bitmap_);
        }
    }
    LayerBitmap(const LayerBitmap&) = delete;
    LayerBitmap& operator=(const LayerBitmap&) = delete;
    GpImage* image() const { return bitmap_; }

private:
    GpBitmap* bitmap_ = nullptr;
};

struct Size {
    UINT width;
    UINT height;
};

// 700 × 3 bytes a row: about 31 rows a band, 6 bands with a partial last one;
// 24,000 × 3 bytes: one row a band.
const Size kSizes[] = {{700, 170}, {24000, 3}};
const PixelFormat kFormats[] = {PixelFormat24bppRGB, PixelFormat32bppARGB};

template <typename At> int wrongPixels(UINT width, UINT height, At at) {
    int wrong = 0;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            wrong += at(x, y) != rowPattern(x, y) ? 1 : 0;
        }
    }
    return wrong;
}

using BandedRowsTest = EncoderTest;

TEST_F(BandedRowsTest, EveryRowOfAManyBandImageIsWrittenAtItsPlace) {
    for (const Size& size : kSizes) {
        for (const PixelFormat format : kFormats) {
            SCOPED_TRACE(testing::Message()
                         << size.width << " x " << size.height << ", format " << format);
            const LayerBitmap bitmap(size.width, size.height, format);
            ASSERT_NE(bitmap.image(), nullptr);

            PngFile png;
            const Bytes pngBytes = saved(bitmap.image(), u"image/png");
            ASSERT_TRUE(readPng(pngBytes.data(), pngBytes.size(), png));
            ASSERT_EQ(png.pixels.width, size.width);
            ASSERT_EQ(png.pixels.height, size.height);
            EXPECT_EQ(wrongPixels(size.width, size.height,
                                  [&](UINT x, UINT y) { return png.pixels.at(x, y); }),
                      0)
                << "PNG";

            BmpFile bmp;
            const Bytes bmpBytes = saved(bitmap.image(), u"image/bmp");
            ASSERT_TRUE(readBmp(bmpBytes.data(), bmpBytes.size(), bmp));
            EXPECT_EQ(wrongPixels(size.width, size.height,
                                  [&](UINT x, UINT y) {
                                      return bmp.pixel(static_cast<int>(x), static_cast<int>(y)) |
                                             0xFF000000u;
                                  }),
                      0)
                << "BMP";

            const Params lzw({{EncoderCompression, EncoderValueCompressionLZW}});
            const Bytes tiffBytes = saved(bitmap.image(), u"image/tiff", lzw.get());
            std::vector<TiffPage> pages;
            ASSERT_TRUE(readTiff(tiffBytes.data(), tiffBytes.size(), pages));
            ASSERT_EQ(pages.size(), 1u);
            ASSERT_EQ(pages[0].rows.size(), size.height);
            EXPECT_EQ(wrongPixels(size.width, size.height,
                                  [&](UINT x, UINT y) { return pages[0].at(x, y); }),
                      0)
                << "TIFF";
        }
    }
}

} // namespace
} // namespace EncoderTests
