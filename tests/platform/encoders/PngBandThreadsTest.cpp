// PNG bands compressed on helper threads: the image cut into bands by row
// count, each band's piece compressed by whichever thread takes it, joined
// into one zlib stream. Decoded by libpng and inflated by zlib (which checks
// the Adler-32 over all bands), and the same bytes with one thread as with
// several, at heights on both sides of band boundaries.

#include "EncoderTestSupport.h"
#include "imaging/encoders/HelperThreads.h"
#include "imaging/encoders/PngScratch.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace EncoderTests {
namespace {

using Gdiplus::Encoders::HelperJob;
using Gdiplus::Encoders::HelperLoan;
using Gdiplus::Encoders::HelperThreads;
using Gdiplus::Encoders::PngScratch;
using Gdiplus::Encoders::setEncoderThreads;

// Rows of a band: the encoder filters and compresses about 256 KiB at a time.
UINT bandRowsFor(std::size_t rowBytes) {
    return static_cast<UINT>((std::size_t{256} << 10) / (rowBytes + 1));
}

// Content that defeats the compressor's shortcuts: noise in some rows,
// copies of rows from far above (matches across a band boundary would be
// taken if the bands shared a window), flat runs.
ARGB bandContent(UINT x, UINT y) {
    std::uint32_t h = (x * 2654435761u) ^ ((y % 37) * 40503u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    if (y % 5 == 0) {
        return 0xFF000000u | (h & 0x00FFFFFFu);
    }
    return 0xFF000000u | (((x / 7 + y % 37) * 0x030507u) & 0x00FFFFFFu);
}

ARGB bandContentWithAlpha(UINT x, UINT y) {
    return (bandContent(x, y) & 0x00FFFFFFu) | ((x + 3 * y) & 0xFFu) << 24;
}

class PngBandThreadsTest : public EncoderTest {
protected:
    void TearDown() override {
        setEncoderThreads(1);
        EncoderTest::TearDown();
    }
};

TEST_F(PngBandThreadsTest, BandsOnSeveralThreadsGiveTheBytesOfOneAndDecodeExactly) {
    struct Case {
        const char* name;
        PixelFormat format;
        UINT width;
        std::size_t rowBytes;
        ARGB (*content)(UINT, UINT);
    };
    const Case cases[] = {
        // Stored in another layout than the rows are read in: filtered in
        // order by the saving thread, compressed by the helpers.
        {"24bppRGB", PixelFormat24bppRGB, 301, 903, bandContent},
        // Stored as read: each band filtered by the thread that compresses it.
        {"32bppRGB", PixelFormat32bppRGB, 211, 633, bandContent},
        {"32bppARGB", PixelFormat32bppARGB, 173, 692, bandContentWithAlpha},
    };
    for (const Case& c : cases) {
        const UINT band = bandRowsFor(c.rowBytes);
        const UINT heights[] = {1, band - 1, band, band + 1, 2 * band, 2 * band + 1, 9 * band + 5};
        for (const UINT height : heights) {
            SCOPED_TRACE(std::string(c.name) + " height " + std::to_string(height) + " (bands of " +
                         std::to_string(band) + " rows)");
            TestBitmap bitmap(c.width, height, c.format);
            bitmap.fill(c.content);
            setEncoderThreads(1);
            const std::size_t before = HelperThreads::atLeast(1).submitted();
            const Bytes one = saved(bitmap.image(), u"image/png");
            EXPECT_EQ(HelperThreads::atLeast(1).submitted(), before) << "one thread queues nothing";
            PngFile png;
            ASSERT_TRUE(readPng(one.data(), one.size(), png));
            ASSERT_EQ(png.height, height);
            int wrong = 0;
            for (UINT y = 0; y < height; ++y) {
                for (UINT x = 0; x < c.width; ++x) {
                    if (png.pixels.at(x, y) != c.content(x, y) && wrong++ < 3) {
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                      << png.pixels.at(x, y) << " != " << c.content(x, y);
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
            const std::size_t bands = (height + band - 1) / band;
            for (const unsigned threads : {2u, 4u, 7u}) {
                SCOPED_TRACE("threads " + std::to_string(threads));
                setEncoderThreads(threads);
                const std::size_t queued = HelperThreads::atLeast(1).submitted();
                EXPECT_EQ(saved(bitmap.image(), u"image/png"), one);
                // Every band goes through the helpers' queue once there is
                // more than one.
                EXPECT_EQ(HelperThreads::atLeast(1).submitted() - queued, bands > 1 ? bands : 0);
            }
        }
    }
}

// Several saves at once share the helpers; each waits only for its own
// bands, runs queued ones while it waits, and writes its own bytes.
TEST_F(PngBandThreadsTest, SavesOnSeveralThreadsAtOnceEachWriteTheirOwnBytes) {
    constexpr UINT width = 257;
    const UINT height = 6 * bandRowsFor(std::size_t{width} * 3) + 3;
    std::vector<std::unique_ptr<TestBitmap>> bitmaps;
    std::vector<Bytes> expected;
    setEncoderThreads(1);
    for (UINT i = 0; i < 4; ++i) {
        bitmaps.push_back(std::make_unique<TestBitmap>(width, height, PixelFormat24bppRGB));
        bitmaps.back()->fill([i](UINT x, UINT y) { return bandContent(x + 11 * i, y + i); });
        expected.push_back(saved(bitmaps.back()->image(), u"image/png"));
    }
    setEncoderThreads(3);
    std::vector<Bytes> got(bitmaps.size());
    std::vector<std::thread> savers;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        savers.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) {
                got[i] = saved(bitmaps[i]->image(), u"image/png");
            }
        });
    }
    for (std::thread& t : savers) {
        t.join();
    }
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << "image " << i;
    }
}

// What a save keeps for its bands while helpers compress them: a piece for
// each band in flight, no more slots than the image has bands, and a viewed
// image's filtered rows only with the threads that filter them (one band
// each), not with every band in flight.
TEST_F(PngBandThreadsTest, BandsInFlightHoldTheirPiecesAndTheThreadsTheirRows) {
    constexpr UINT width = 301;
    const std::size_t rowBytes = std::size_t{width} * 3;
    const UINT bandRows = bandRowsFor(rowBytes);
    const std::size_t filtered = (rowBytes + 1) * bandRows;
    struct Case {
        UINT bands;
        unsigned threads;
    };
    for (const Case c : {Case{2, 4}, Case{3, 4}, Case{9, 4}, Case{9, 2}}) {
        SCOPED_TRACE(testing::Message() << c.bands << " bands, " << c.threads << " threads");
        // Rows that fill the last band only in part.
        const UINT height = (c.bands - 1) * bandRows + bandRows / 2;
        // Stored as it is read (B,G,R,x), so each band is filtered where it
        // is compressed.
        TestBitmap bitmap(width, height, PixelFormat32bppRGB);
        bitmap.fill(bandContent);
        setEncoderThreads(c.threads);
        // A fresh thread has a fresh scratch: what it holds afterwards is
        // what this save needed.
        std::size_t held = 0;
        std::size_t pieces = 0;
        std::size_t slotRows = 0;
        std::thread saver([&] {
            saved(bitmap.image(), u"image/png");
            const PngScratch& scratch = PngScratch::forThisThread();
            held = scratch.heldBytes();
            pieces = scratch.bands.size();
            for (const PngScratch::Band& band : scratch.bands) {
                slotRows += band.filtered.capacity();
            }
        });
        saver.join();
        const std::size_t inFlight = std::min<std::size_t>(c.threads + 1, c.bands);
        EXPECT_EQ(pieces, inFlight);
        EXPECT_EQ(slotRows, 0u);
        // Each piece is sized for a band's compressed bound: a little over
        // the band itself; the saving thread's own rows are one band at most.
        EXPECT_LT(held, (inFlight + 1) * (filtered + filtered / 8) + 2 * rowBytes);
    }
}

// Polls until done() holds, for at most a minute (a busy machine may be slow
// to run a thread, never that slow); false when it never did.
bool eventually(const std::function<bool()>& done) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > bound) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A job that notes the thread it ran on.
class NotingJob : public HelperJob {
public:
    void run() override {
        thread = std::this_thread::get_id();
        ran.store(true);
    }
    std::thread::id thread;
    std::atomic<bool> ran{false};
};

// A thread lent while its owner has nothing to do runs the jobs queued by
// others, and a save that starts while one is idle compresses its bands on
// it (the process's own helpers set to none) with the same bytes; once the
// loan is closed the thread returns, and a later lend of it returns at once.
TEST_F(PngBandThreadsTest, AThreadLentWhileIdleTakesQueuedJobsAndTheBandsOfSaves) {
    HelperThreads& helpers = HelperThreads::process();
    constexpr UINT width = 301;
    const UINT bands = 9;
    const UINT height = bands * bandRowsFor(std::size_t{width} * 3) - 7;
    TestBitmap bitmap(width, height, PixelFormat24bppRGB);
    bitmap.fill(bandContent);
    setEncoderThreads(1);
    const Bytes alone = saved(bitmap.image(), u"image/png");

    HelperLoan loan;
    std::atomic<int> running{0};
    std::atomic<int> pieces{0};
    std::thread::id lentId;
    std::thread lent([&] {
        helpers.lend(loan, [&](bool starting) {
            running.fetch_add(starting ? 1 : -1);
            pieces.fetch_add(starting ? 1 : 0);
        });
    });
    lentId = lent.get_id();
    ASSERT_TRUE(eventually([&] { return helpers.idleLent() == 1; }));

    // Nobody waits for the job: only the lent thread can run it.
    const std::size_t byLent = helpers.runByLentThreads();
    NotingJob job;
    helpers.submit(job);
    EXPECT_TRUE(eventually([&] { return job.ran.load(); }));
    helpers.wait(job);
    EXPECT_EQ(job.thread, lentId);
    EXPECT_EQ(helpers.runByLentThreads(), byLent + 1);
    EXPECT_TRUE(eventually([&] { return running.load() == 0 && helpers.idleLent() == 1; }));

    // The save sees one idle thread: its bands go through the queue.
    const std::size_t queued = helpers.submitted();
    EXPECT_EQ(saved(bitmap.image(), u"image/png"), alone);
    EXPECT_EQ(helpers.submitted() - queued, bands);

    helpers.close(loan);
    lent.join();
    EXPECT_EQ(helpers.idleLent(), 0u);
    EXPECT_EQ(running.load(), 0);
    EXPECT_GE(pieces.load(), 1);
    // Closed: returns at once on this thread, and saves queue nothing again.
    helpers.lend(loan);
    const std::size_t after = helpers.submitted();
    EXPECT_EQ(saved(bitmap.image(), u"image/png"), alone);
    EXPECT_EQ(helpers.submitted(), after);
}

} // namespace
} // namespace EncoderTests
