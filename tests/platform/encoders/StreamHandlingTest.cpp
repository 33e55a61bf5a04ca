// How every encoder drives the stream: partial writes and short reads change
// nothing, a failing stream is Win32Error, images written back to back into
// one stream all decode at their offsets.

#include "EncoderTestSupport.h"

namespace EncoderTests {
namespace {

constexpr UINT W = 47, H = 33;

const std::u16string allMimes[] = {u"image/bmp", u"image/jpeg", u"image/gif", u"image/tiff",
                                   u"image/png"};

std::string nameOf(const std::u16string& mime) {
    return std::string(mime.begin(), mime.end());
}

// Decodes one file of the format; returns its width, or 0.
UINT decodedWidth(const std::u16string& mime, const BYTE* data, std::size_t size) {
    if (mime == u"image/bmp") {
        BmpFile f;
        return readBmp(data, size, f) ? static_cast<UINT>(f.width) : 0;
    }
    if (mime == u"image/jpeg") {
        JpegFile f;
        return readJpeg(data, size, f) ? f.width : 0;
    }
    if (mime == u"image/gif") {
        GifFile f;
        return readGif(data, size, f) ? f.width : 0;
    }
    if (mime == u"image/tiff") {
        std::vector<TiffPage> pages;
        return readTiff(data, size, pages) && pages.size() == 1 ? pages[0].width : 0;
    }
    PngFile f;
    return readPng(data, size, f) ? f.width : 0;
}

class StreamHandlingTest : public EncoderTest {
protected:
    void SetUp() override {
        EncoderTest::SetUp();
        bitmap = std::make_unique<TestBitmap>(W, H, PixelFormat32bppARGB);
        bitmap->fill(patternWithAlpha);
    }
    void TearDown() override {
        bitmap.reset(); // disposed while GDI+ still runs
        EncoderTest::TearDown();
    }
    std::unique_ptr<TestBitmap> bitmap;
};

TEST_F(StreamHandlingTest, PartialWritesAndShortReadsGiveTheSameFile) {
    for (const std::u16string& mime : allMimes) {
        SCOPED_TRACE(nameOf(mime));
        const Bytes reference = saved(bitmap->image(), mime);
        TestStream awkward;
        awkward.writeChunk = 7;
        awkward.readChunk = 3;
        ASSERT_EQ(saveTo(awkward, bitmap->image(), mime), Ok);
        EXPECT_EQ(awkward.bytes, reference);
    }
}

TEST_F(StreamHandlingTest, AFailingStreamIsWin32Error) {
    for (const std::u16string& mime : allMimes) {
        for (std::size_t capacity : {std::size_t{0}, std::size_t{100}}) {
            SCOPED_TRACE(nameOf(mime) + " after " + std::to_string(capacity));
            TestStream full;
            full.capacity = capacity;
            EXPECT_EQ(saveTo(full, bitmap->image(), mime), Win32Error);
            EXPECT_LE(full.bytes.size(), capacity);
            EXPECT_EQ(full.refs(), 1u);
        }
    }
}

TEST_F(StreamHandlingTest, ImagesWrittenBackToBackAllDecode) {
    TestStream stream;
    std::vector<std::size_t> starts;
    // Each format twice, so that a TIFF also follows a TIFF.
    std::vector<std::u16string> mimes(std::begin(allMimes), std::end(allMimes));
    mimes.insert(mimes.end(), std::begin(allMimes), std::end(allMimes));
    for (const std::u16string& mime : mimes) {
        starts.push_back(stream.bytes.size());
        ASSERT_EQ(saveTo(stream, bitmap->image(), mime), Ok);
        // The next file starts where this save left the stream: after the
        // last byte it wrote, never inside its own file (TIFF goes back to
        // link directories).
        EXPECT_EQ(stream.position(), stream.bytes.size()) << nameOf(mime);
    }
    starts.push_back(stream.bytes.size());
    for (std::size_t i = 0; i < mimes.size(); ++i) {
        SCOPED_TRACE(nameOf(mimes[i]));
        ASSERT_LE(starts[i], starts[i + 1]);
        EXPECT_EQ(
            decodedWidth(mimes[i], stream.bytes.data() + starts[i], starts[i + 1] - starts[i]), W);
        // Each file is exactly what a fresh stream receives.
        EXPECT_EQ(Bytes(stream.bytes.begin() + static_cast<long>(starts[i]),
                        stream.bytes.begin() + static_cast<long>(starts[i + 1])),
                  saved(bitmap->image(), mimes[i]));
    }
}

} // namespace
} // namespace EncoderTests
