// Multi-frame TIFF: Save(MultiFrame) → SaveAddImage(Page) × n → SaveAdd(Flush),
// the stream reference held in between, files at a non-zero stream position.

#include "EncoderTestSupport.h"

#include <tiffio.h>

namespace EncoderTests {
namespace {

// Reading starts at the file's own first byte, since the offsets inside a TIFF count from there
// and not from the start of the stream. A failed read is only recorded, so callers check the page
// count.
std::vector<TiffPage> decodedAt(const Bytes& bytes, std::size_t offset) {
    std::vector<TiffPage> pages;
    EXPECT_TRUE(readTiff(bytes.data() + offset, bytes.size() - offset, pages));
    return pages;
}

class TiffMultiFrameTest : public EncoderTest {
protected:
    // The CLSID is looked up after the base SetUp and not in a member initialiser, which would run
    // earlier, when the fixture is constructed.
    void SetUp() override {
        EncoderTest::SetUp();
        tiff = encoderClsid(u"image/tiff");
    }

    CLSID tiff{};
    // Opens a session: the MultiFrame flag keeps the file open for more frames, and the
    // compression given here also serves later frames that name none.
    const Params first{{EncoderCompression, EncoderValueCompressionLZW},
                       {EncoderSaveFlag, EncoderValueMultiFrame}};
    // Names no compression, so a frame added with it takes over the setting of the first save.
    const Params page{{EncoderSaveFlag, EncoderValueFrameDimensionPage}};
    const Params pageCcitt{{EncoderCompression, EncoderValueCompressionCCITT4},
                           {EncoderSaveFlag, EncoderValueFrameDimensionPage}};
    const Params flush{{EncoderSaveFlag, EncoderValueFlush}};
};

struct Frame {
    UINT width, height;
    PixelFormat format;
};
// All sizes differ, so frames written in the wrong order are found by width and height alone.
const Frame kFrames[] = {
    {47, 33, PixelFormat24bppRGB}, {20, 9, PixelFormat32bppARGB}, {31, 17, PixelFormat24bppRGB}};

TEST_F(TiffMultiFrameTest, ThreeFramesBecomeThreeDirectoriesInOrder) {
    TestBitmap one(kFrames[0].width, kFrames[0].height, kFrames[0].format);
    TestBitmap two(kFrames[1].width, kFrames[1].height, kFrames[1].format);
    TestBitmap three(kFrames[2].width, kFrames[2].height, kFrames[2].format);
    one.fill(patternColour);
    two.fill(patternWithAlpha);
    // Pure black and white survive the bilevel CCITT4 frame unchanged, so the edge between columns
    // 14 and 15 can be checked exactly.
    three.fill([](UINT x, UINT) { return x < 15 ? 0xFF000000u : 0xFFFFFFFFu; });

    TestStream stream;
    ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, first.get()), Ok);
    // The first argument is the image whose save opened the session and the second is the frame to
    // add. Every call up to the flush has to name the same first image.
    ASSERT_EQ(GdipSaveAddImage(one.image(), two.image(), page.get()), Ok);
    ASSERT_EQ(GdipSaveAddImage(one.image(), three.image(), pageCcitt.get()), Ok);
    ASSERT_EQ(GdipSaveAdd(one.image(), flush.get()), Ok);

    const std::vector<TiffPage> pages = decodedAt(stream.bytes, 0);
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].width, kFrames[i].width) << i;
        EXPECT_EQ(pages[i].height, kFrames[i].height) << i;
    }
    EXPECT_EQ(pages[0].compression, unsigned{COMPRESSION_LZW});
    EXPECT_EQ(pages[1].compression, unsigned{COMPRESSION_LZW}) << "first frame's setting kept";
    EXPECT_EQ(pages[2].compression, unsigned{COMPRESSION_CCITTFAX4});
    EXPECT_EQ(pages[0].at(40, 30), patternColour(40, 30));
    EXPECT_EQ(pages[1].samplesPerPixel, 4u);
    EXPECT_EQ(pages[1].at(7, 3), patternWithAlpha(7, 3));
    EXPECT_EQ(pages[2].at(14, 5), 0xFF000000u);
    EXPECT_EQ(pages[2].at(15, 5), 0xFFFFFFFFu);
}

TEST_F(TiffMultiFrameTest, TheSessionHoldsAStreamReferenceUntilFlush) {
    TestBitmap one(8, 8, PixelFormat24bppRGB);
    TestBitmap two(8, 8, PixelFormat24bppRGB);
    TestStream stream;
    ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, first.get()), Ok);
    // One reference belongs to the test and one to the open session. Adding a frame must not
    // change the count, and the flush gives the session's reference back.
    EXPECT_EQ(stream.refs(), 2u);
    ASSERT_EQ(GdipSaveAddImage(one.image(), two.image(), page.get()), Ok);
    EXPECT_EQ(stream.refs(), 2u);
    ASSERT_EQ(GdipSaveAdd(one.image(), flush.get()), Ok);
    EXPECT_EQ(stream.refs(), 1u);
    EXPECT_EQ(decodedAt(stream.bytes, 0).size(), 2u);
    // The flush leaves the stream after the file, not where libtiff linked
    // its last directory.
    EXPECT_EQ(stream.position(), stream.bytes.size());
}

TEST_F(TiffMultiFrameTest, AddingWithoutASessionIsWrongState) {
    TestBitmap one(8, 8, PixelFormat24bppRGB);
    TestBitmap two(8, 8, PixelFormat24bppRGB);
    EXPECT_EQ(GdipSaveAdd(one.image(), flush.get()), WrongState);
    EXPECT_EQ(GdipSaveAddImage(one.image(), two.image(), page.get()), WrongState);

    // A finished session is gone; so is one on another image.
    TestStream stream;
    ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, first.get()), Ok);
    // The session belongs to the image that opened it, so naming the other image first finds none.
    // The failed call must not disturb the open session, which the next line still flushes.
    EXPECT_EQ(GdipSaveAddImage(two.image(), one.image(), page.get()), WrongState);
    ASSERT_EQ(GdipSaveAdd(one.image(), flush.get()), Ok);
    EXPECT_EQ(GdipSaveAdd(one.image(), flush.get()), WrongState);
    EXPECT_EQ(GdipSaveAddImage(one.image(), two.image(), page.get()), WrongState);
}

TEST_F(TiffMultiFrameTest, SaveFlagsOutOfPlaceAreRefusedAndTheSessionSurvives) {
    TestBitmap one(8, 8, PixelFormat24bppRGB);
    TestBitmap two(8, 8, PixelFormat24bppRGB);
    TestStream stream;
    ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, first.get()), Ok);
    // The flags are tied to their calls: Flush is refused when adding an image, and the page flag
    // is refused when there is no image to add.
    EXPECT_EQ(GdipSaveAddImage(one.image(), two.image(), flush.get()), InvalidParameter);
    EXPECT_EQ(GdipSaveAdd(one.image(), page.get()), InvalidParameter);
    // Parameters are required here, unlike in GdipSaveAddImage, which takes nullptr further down
    // and adds the frame.
    EXPECT_EQ(GdipSaveAdd(one.image(), nullptr), InvalidParameter);
    EXPECT_EQ(GdipSaveAddImage(one.image(), nullptr, page.get()), InvalidParameter);
    EXPECT_EQ(GdipSaveAddImage(nullptr, two.image(), page.get()), InvalidParameter);
    EXPECT_EQ(GdipSaveAdd(nullptr, flush.get()), InvalidParameter);
    ASSERT_EQ(GdipSaveAddImage(one.image(), two.image(), nullptr), Ok);
    ASSERT_EQ(GdipSaveAdd(one.image(), flush.get()), Ok);
    // Two pages are the first save and the one accepted frame, so the refused calls left no
    // directory behind.
    EXPECT_EQ(decodedAt(stream.bytes, 0).size(), 2u);
}

TEST_F(TiffMultiFrameTest, OtherFormatsIgnoreTheFlagAndRefuseFrames) {
    for (const std::u16string mime : {u"image/png", u"image/gif", u"image/bmp", u"image/jpeg"}) {
        SCOPED_TRACE(std::string(mime.begin(), mime.end()));
        TestBitmap one(8, 8, PixelFormat24bppRGB);
        TestBitmap two(8, 8, PixelFormat24bppRGB);
        TestStream stream;
        // The MultiFrame flag is accepted without effect: the save succeeds, the reference count
        // is back at 1 and no session is there for the calls below.
        ASSERT_EQ(saveTo(stream, one.image(), mime, first.get()), Ok);
        EXPECT_EQ(stream.refs(), 1u);
        EXPECT_FALSE(stream.bytes.empty());
        EXPECT_NE(GdipSaveAddImage(one.image(), two.image(), page.get()), Ok);
        EXPECT_NE(GdipSaveAdd(one.image(), flush.get()), Ok);
    }
}

TEST_F(TiffMultiFrameTest, FilesAtANonZeroPositionAndBackToBackDecode) {
    TestBitmap a(47, 33, PixelFormat24bppRGB);
    TestBitmap b(13, 7, PixelFormat24bppRGB);
    a.fill(patternColour);
    b.fill([](UINT, UINT) { return 0xFF00FF00u; });
    TestStream stream;
    const Bytes prefix = {'p', 'r', 'e', 'f', 'i', 'x', '-', 'b', 'y', 't', 'e', 's', '!'};
    stream.bytes = prefix;
    // The bytes were assigned directly, without a write through the stream, so the position has to
    // be moved past the prefix by hand.
    stream.seekToEnd();

    // A three-frame file after the prefix, then a single-frame file after it.
    ASSERT_EQ(GdipSaveImageToStream(a.image(), &stream, &tiff, first.get()), Ok);
    ASSERT_EQ(GdipSaveAddImage(a.image(), b.image(), page.get()), Ok);
    // The session's own image may be added as a frame too.
    ASSERT_EQ(GdipSaveAddImage(a.image(), a.image(), page.get()), Ok);
    ASSERT_EQ(GdipSaveAdd(a.image(), flush.get()), Ok);
    // Taken after the flush, when the first file is complete; this is where the second one begins.
    const std::size_t second = stream.bytes.size();
    stream.seekToEnd();
    ASSERT_EQ(GdipSaveImageToStream(b.image(), &stream, &tiff, nullptr), Ok);

    EXPECT_EQ(Bytes(stream.bytes.begin(), stream.bytes.begin() + 13), prefix);
    // Cut out to exactly its own bytes. Offsets counted from the start of the stream would be 13
    // too large here, and the reader could not follow them.
    const Bytes firstFile(stream.bytes.begin() + 13,
                          stream.bytes.begin() + static_cast<long>(second));
    const std::vector<TiffPage> pages = decodedAt(firstFile, 0);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].at(30, 20), patternColour(30, 20));
    EXPECT_EQ(pages[1].at(3, 3), 0xFF00FF00u);
    EXPECT_EQ(pages[2].width, 47u);
    const std::vector<TiffPage> single = decodedAt(stream.bytes, second);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].width, 13u);
    EXPECT_EQ(single[0].at(12, 6), 0xFF00FF00u);
}

TEST_F(TiffMultiFrameTest, AFrameThatCannotBeWrittenEndsTheSession) {
    TestBitmap one(47, 33, PixelFormat24bppRGB);
    TestBitmap big(200, 200, PixelFormat24bppRGB);
    big.fill(patternColour);
    TestStream stream;
    // Without compression the size is predictable: the big frame has 200 × 200 × 3 = 120,000 bytes
    // of pixels, far more than the 1000 bytes of room left below.
    const Params none{{EncoderCompression, EncoderValueCompressionNone},
                      {EncoderSaveFlag, EncoderValueMultiFrame}};
    ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, none.get()), Ok);
    // The limit is set only after the first save, so that the session opens normally and the
    // failure falls on the added frame.
    stream.capacity = stream.bytes.size() + 1000;
    EXPECT_EQ(GdipSaveAddImage(one.image(), big.image(), page.get()), Win32Error);
    // The failed write ends the session at once and releases the stream, with no flush needed.
    EXPECT_EQ(stream.refs(), 1u);
    EXPECT_EQ(GdipSaveAdd(one.image(), flush.get()), WrongState);
}

TEST_F(TiffMultiFrameTest, AFrameRefusedBeforeWritingLeavesTheSessionOpen) {
    TestBitmap one(8, 8, PixelFormat24bppRGB);
    TestBitmap locked(8, 8, PixelFormat24bppRGB);
    TestStream stream;
    ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, first.get()), Ok);
    BitmapData data{};
    const Rect all(0, 0, 8, 8);
    ASSERT_EQ(
        GdipBitmapLockBits(locked.bitmap(), &all, ImageLockModeRead, PixelFormat24bppRGB, &data),
        Ok);
    // The lock makes the frame unreadable, which is noticed before anything is written, so unlike
    // a failed write this keeps the session.
    EXPECT_NE(GdipSaveAddImage(one.image(), locked.image(), page.get()), Ok);
    ASSERT_EQ(GdipBitmapUnlockBits(locked.bitmap(), &data), Ok);
    // The bitmap is unlocked by now, so the depth of 3 is the only reason left to refuse it.
    const Params badDepth{{EncoderColorDepth, 3}};
    EXPECT_EQ(GdipSaveAddImage(one.image(), locked.image(), badDepth.get()), InvalidParameter);
    // The same bitmap is accepted once nothing is wrong with it, which proves that the session
    // outlived both refusals.
    ASSERT_EQ(GdipSaveAddImage(one.image(), locked.image(), page.get()), Ok);
    ASSERT_EQ(GdipSaveAdd(one.image(), flush.get()), Ok);
    EXPECT_EQ(decodedAt(stream.bytes, 0).size(), 2u);
}

TEST_F(TiffMultiFrameTest, SavingTheImageAgainEndsItsOpenSession) {
    TestBitmap one(8, 8, PixelFormat24bppRGB);
    TestStream stream;
    TestStream other;
    ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, first.get()), Ok);
    // The second save goes to another stream and in another format, yet it closes the TIFF
    // session, because sessions are found by image and not by stream.
    ASSERT_EQ(saveTo(other, one.image(), u"image/png"), Ok);
    EXPECT_EQ(stream.refs(), 1u);
    // The file is readable with its one page although no flush was called.
    EXPECT_EQ(decodedAt(stream.bytes, 0).size(), 1u);
    EXPECT_EQ(GdipSaveAdd(one.image(), flush.get()), WrongState);
}

// Needs GdipDisposeImage to end the image's session (Encoders::forgetImage).
TEST_F(TiffMultiFrameTest, DisposingTheImageEndsItsSession) {
    // Declared outside the inner block so that the stream outlives the bitmap and can still be
    // examined after the disposal.
    TestStream stream;
    {
        TestBitmap one(8, 8, PixelFormat24bppRGB);
        ASSERT_EQ(GdipSaveImageToStream(one.image(), &stream, &tiff, first.get()), Ok);
        EXPECT_EQ(stream.refs(), 2u);
    }
    EXPECT_EQ(stream.refs(), 1u);
    EXPECT_EQ(decodedAt(stream.bytes, 0).size(), 1u);
}

} // namespace
} // namespace EncoderTests
