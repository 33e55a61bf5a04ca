// The encoders' working memory. PNG: counted through the allocator (this
// binary replaces the global operator new and delete with ones that track
// the bytes live and their high-water mark); a page's worth of filtered rows
// must never be held at once, and what the encoder allocates is the same for
// a tall image as for a short one of the same width. LZW TIFF: the coder's
// tables are allocated whole but must only be touched where a page needs
// them, so the process's resident size is read instead.

#include "EncoderTestSupport.h"

#include "support/CountingAllocator.h"

#include <fstream>
#include <thread>

namespace EncoderTests {
namespace {

constexpr UINT kWidth = 256;
constexpr std::size_t kFilteredRowBytes = kWidth * 3 + 1;

// Rows of glyph-like marks that differ from band to band, so that every band
// of the encoder compresses to its own piece of real data.
ARGB markedRow(UINT x, UINT y) {
    const UINT h = (x * 2654435761u) ^ (y * 40503u) ^ (y >> 5) * 97u;
    return (h >> 7) % 5 == 0 ? 0xFF000000u | (h & 0x00FFFFFFu) : 0xFFFFFFFFu;
}

struct Encoded {
    std::size_t peak = 0; // bytes allocated during the save, at most at once
    Bytes bytes;
};

// Saves on a fresh thread, so that the encoder's per-thread buffers start
// empty and what they take is counted.
Encoded encodeCounted(const TestBitmap& bitmap) {
    TestStream stream;
    stream.bytes.reserve(std::size_t{16} << 20); // the output is not the encoder's
    Encoded result;
    std::thread([&] {
        namespace heap = TestSupport::CountingAllocator;
        const std::size_t before = heap::liveBytes();
        heap::resetPeak();
        EXPECT_EQ(saveTo(stream, bitmap.image(), u"image/png"), Ok);
        result.peak = heap::peakBytes() - before;
    }).join();
    EXPECT_LE(stream.bytes.size(), stream.bytes.capacity()) << "the stream grew while counted";
    result.bytes = stream.bytes;
    return result;
}

using EncoderMemoryTest = EncoderTest;

TEST_F(EncoderMemoryTest, NothingIsHeldOnceASaveIsOver) {
    // A page saved alone, in the formats a client writes pages in: what the
    // thread holds afterwards would add to whatever it does next.
    TestBitmap page(kWidth, 300, PixelFormat24bppRGB);
    page.fill(markedRow);
    const Params lzw({{EncoderCompression, EncoderValueCompressionLZW}});
    const struct {
        const char* name;
        const char16_t* mime;
        const EncoderParameters* params;
    } cases[] = {{"PNG", u"image/png", nullptr}, {"LZW TIFF", u"image/tiff", lzw.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestStream stream;
        stream.bytes.reserve(std::size_t{16} << 20);
        std::size_t held = 0;
        std::size_t peak = 0;
        std::thread([&] {
            namespace heap = TestSupport::CountingAllocator;
            const std::size_t before = heap::liveBytes();
            heap::resetPeak();
            EXPECT_EQ(saveTo(stream, page.image(), c.mime, c.params), Ok);
            held = heap::liveBytes() - std::min(before, heap::liveBytes());
            peak = heap::peakBytes() - before;
        }).join();
        EXPECT_GT(peak, std::size_t{64} << 10) << "the save's own buffers are counted";
        EXPECT_LT(held, std::size_t{4} << 10);
    }
}

TEST_F(EncoderMemoryTest, WorkingMemoryIsABandWhateverTheHeight) {
    // 18 MB of filtered rows when whole, against bands of about 256 KiB.
    constexpr UINT kShortHeight = 3000;
    constexpr UINT kTallHeight = 24000;
    TestBitmap shortImage(kWidth, kShortHeight, PixelFormat24bppRGB);
    shortImage.fill(markedRow);
    TestBitmap tallImage(kWidth, kTallHeight, PixelFormat24bppRGB);
    tallImage.fill(markedRow);

    const Encoded shortPng = encodeCounted(shortImage);
    const Encoded tallPng = encodeCounted(tallImage);
    const std::size_t wholeFiltered = kFilteredRowBytes * kTallHeight;
    EXPECT_LE(tallPng.peak, std::size_t{2} << 20) << "filtered image whole: " << wholeFiltered;
    EXPECT_LE(tallPng.peak, shortPng.peak + (std::size_t{64} << 10))
        << "memory grows with the height";

    // The bands are one zlib stream that decodes to every row.
    PngFile png;
    ASSERT_TRUE(readPng(tallPng.bytes.data(), tallPng.bytes.size(), png));
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kTallHeight);
    int wrong = 0;
    for (UINT y = 0; y < kTallHeight; ++y) {
        for (UINT x = 0; x < kWidth; ++x) {
            if (png.pixels.at(x, y) != markedRow(x, y) && wrong++ < 3) {
                ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Resident bytes of the process (second field of /proc/self/statm, in pages).
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

TEST_F(EncoderMemoryTest, LzwTiffTouchesLittleOfTheCodersTables) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine count as resident";
#endif
    // One 300 dpi row in width. White paper: the strips hold white runs
    // thousands of bytes long, which fill one row of the run table per byte
    // value. Grey: steps of every grey value ten pixels wide form runs of
    // thirty bytes, short runs of all 256 byte values at once (as the grey
    // of anti-aliased edges forms them).
    const struct {
        const char* name;
        ARGB (*pixel)(UINT x, UINT y);
    } pages[] = {
        {"white", [](UINT, UINT) { return ARGB{0xFFFFFFFFu}; }},
        {"grey steps", [](UINT x, UINT) { return ARGB{0xFF000000u | (x / 10 % 256) * 0x010101u}; }},
    };
    const Params lzw({{EncoderCompression, EncoderValueCompressionLZW}});
    for (const auto& kind : pages) {
        SCOPED_TRACE(kind.name);
        TestBitmap page(2550, 400, PixelFormat24bppRGB);
        page.fill(kind.pixel);
        TestStream warmUp; // libtiff's one-time set-up is not the coder's
        ASSERT_EQ(saveTo(warmUp, page.image(), u"image/tiff", lzw.get()), Ok);

        TestStream stream;
        stream.bytes.reserve(std::size_t{1} << 20);
        std::size_t grown = 0;
        std::thread([&] {
            const std::size_t before = residentBytes();
            EXPECT_EQ(saveTo(stream, page.image(), u"image/tiff", lzw.get()), Ok);
            grown = residentBytes() - std::min(before, residentBytes());
        }).join();
        // What a page touches: the raw strip (256 KiB, written as rows
        // arrive), the coded strip, the hash table (96 KiB) and the runs it
        // forms; touched whole, the run table alone is 2 MiB, and a page of
        // it for each byte value that forms runs is 1 MiB.
        EXPECT_LT(grown, std::size_t{768} << 10);
        std::vector<TiffPage> read;
        ASSERT_TRUE(readTiff(stream.bytes.data(), stream.bytes.size(), read));
        ASSERT_EQ(read.size(), 1u);
        for (const UINT x : {0u, 1u, 130u, 255u, 256u, 2549u}) {
            EXPECT_EQ(read[0].at(x, 399), kind.pixel(x, 399)) << x;
        }
    }
}

} // namespace
} // namespace EncoderTests
