// Argument checks of the save calls, the start-up rule, and images the
// encoders cannot take.

#include "EncoderTestSupport.h"

namespace EncoderTests {
namespace {

const std::u16string allMimes[] = {u"image/bmp", u"image/jpeg", u"image/gif", u"image/tiff",
                                   u"image/png"};

using SaveProtocolTest = EncoderTest;

TEST_F(SaveProtocolTest, NullArgumentsAndUnknownEncodersWriteNothing) {
    TestBitmap bitmap(8, 8, PixelFormat24bppRGB);
    TestStream stream;
    const CLSID png = encoderClsid(u"image/png");
    // One flipped bit in Data1 makes a CLSID that differs from the PNG encoder's but is otherwise
    // well formed.
    CLSID unknown = png;
    unknown.Data1 ^= 0x1000u;
    EXPECT_EQ(GdipSaveImageToStream(nullptr, &stream, &png, nullptr), InvalidParameter);
    EXPECT_EQ(GdipSaveImageToStream(bitmap.image(), nullptr, &png, nullptr), InvalidParameter);
    EXPECT_EQ(GdipSaveImageToStream(bitmap.image(), &stream, nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(GdipSaveImageToStream(bitmap.image(), &stream, &unknown, nullptr),
              UnknownImageFormat);
    EXPECT_TRUE(stream.bytes.empty());
    // Only the test's own reference is left, so a refused save must not keep one.
    EXPECT_EQ(stream.refs(), 1u);
}

TEST_F(SaveProtocolTest, ALockedImageIsRefusedAndSequentialFormatsWriteNothing) {
    TestBitmap bitmap(8, 8, PixelFormat24bppRGB);
    BitmapData data{};
    const Rect all(0, 0, 8, 8);
    ASSERT_EQ(
        GdipBitmapLockBits(bitmap.bitmap(), &all, ImageLockModeRead, PixelFormat24bppRGB, &data),
        Ok);
    for (const std::u16string& mime : allMimes) {
        SCOPED_TRACE(std::string(mime.begin(), mime.end()));
        TestStream stream;
        EXPECT_NE(saveTo(stream, bitmap.image(), mime), Ok);
        // TIFF is held only to the failing status here; the other four formats must also leave the
        // stream empty.
        if (mime != u"image/tiff") {
            EXPECT_TRUE(stream.bytes.empty());
        }
    }
    ASSERT_EQ(GdipBitmapUnlockBits(bitmap.bitmap(), &data), Ok);
}

TEST_F(SaveProtocolTest, SidesBeyondAFormatsLimitAreRefused) {
    // Caller memory for one row of 70,000 pixels: wider than GIF (65,535) and
    // JPEG (65,500) can describe.
    constexpr INT kWide = 70000;
    // The stride is rounded up to a multiple of 4, as GDI+ scan lines need: 70,000 × 3 is 210,000,
    // which already is one.
    std::vector<BYTE> row(((kWide * 3 + 3) / 4) * 4);
    GpBitmap* bitmap = nullptr;
    // The bitmap works directly on the memory of row, so row has to outlive it; the dispose at the
    // end comes before row is destroyed.
    if (GdipCreateBitmapFromScan0(kWide, 1, static_cast<INT>(row.size()), PixelFormat24bppRGB,
                                  row.data(), &bitmap) != Ok) {
        GTEST_SKIP() << "the layer refuses bitmaps this wide";
    }
    for (const std::u16string mime : {u"image/gif", u"image/jpeg"}) {
        TestStream stream;
        EXPECT_EQ(saveTo(stream, bitmap, mime), ValueOverflow);
        EXPECT_TRUE(stream.bytes.empty());
    }
    GdipDisposeImage(bitmap);
}

// A plain TEST, so the EncoderTest fixture does not run its SetUp. Several calls also pass null
// arguments, which would be InvalidParameter after start-up; the expected status shows that the
// start-up check comes before the argument checks.
TEST(SaveBeforeStartupTest, EveryCallAnswersNotInitialized) {
    UINT count = 0, size = 0;
    TestStream stream;
    CLSID clsid{};
    EXPECT_EQ(GdipGetImageEncodersSize(&count, &size), GdiplusNotInitialized);
    EXPECT_EQ(GdipGetImageEncoders(5, 1000, nullptr), GdiplusNotInitialized);
    EXPECT_EQ(GdipSaveImageToStream(nullptr, &stream, &clsid, nullptr), GdiplusNotInitialized);
    EXPECT_EQ(GdipSaveAddImage(nullptr, nullptr, nullptr), GdiplusNotInitialized);
    EXPECT_EQ(GdipSaveAdd(nullptr, nullptr), GdiplusNotInitialized);
    EXPECT_TRUE(stream.bytes.empty());
}

} // namespace
} // namespace EncoderTests
