// What the PNG encoder keeps of its working memory once a save is over. A
// save that compresses alone gives its compressor and buffers back, so that
// they do not add to whatever the thread does next (a client drawing its
// next page); one that shares its bands with helper threads keeps them for
// the next save.

#include "EncoderTestSupport.h"
#include "imaging/encoders/HelperThreads.h"
#include "imaging/encoders/PngScratch.h"

#include <thread>

namespace EncoderTests {
namespace {

using Gdiplus::Encoders::PngScratch;
using Gdiplus::Encoders::setEncoderThreads;

ARGB marks(UINT x, UINT y) {
    return (x * 7 + y * 13) % 29 < 5 ? 0xFF000000u : 0xFFFFFFFFu;
}

class EncoderScratchTest : public EncoderTest {
protected:
    void TearDown() override {
        setEncoderThreads(1);
        EncoderTest::TearDown();
    }
};

TEST_F(EncoderScratchTest, APngSavedAloneLeavesNothingHeldAndOneWithHelpersKeepsItsBands) {
    // A page of a few bands (of about 256 KiB of rows each), in both the
    // formats a page is saved from.
    const struct {
        unsigned threads;
        PixelFormat format;
        bool keeps;
    } cases[] = {
        {1, PixelFormat32bppRGB, false},
        {1, PixelFormat32bppARGB, false},
        {4, PixelFormat32bppRGB, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, format " << c.format);
        TestBitmap bitmap(816, 1056, c.format);
        bitmap.fill(marks);
        setEncoderThreads(c.threads);
        std::size_t held = 0;
        bool compressor = false;
        std::size_t bytes = 0;
        // A fresh thread has a fresh scratch: what it holds afterwards is
        // what the save left behind. Two saves: the second starts from what
        // the first kept.
        std::thread saver([&] {
            saved(bitmap.image(), u"image/png");
            bytes = saved(bitmap.image(), u"image/png").size();
            const PngScratch& scratch = PngScratch::forThisThread();
            held = scratch.heldBytes() + scratch.bands.size();
            compressor = scratch.holdsCompressor();
        });
        saver.join();
        EXPECT_GT(bytes, 0u);
        EXPECT_EQ(held > 0, c.keeps) << held;
        EXPECT_EQ(compressor, c.keeps);
    }
}

} // namespace
} // namespace EncoderTests
