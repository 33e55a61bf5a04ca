// All pages of a document as the frames of one multi-page TIFF.
#include "Core/Messages.h"
#include "Drawing/OutputType.h"
#include "raster/MultiframeOutputContext.h"
#include "raster/RasterTestSupport.h"

#include <tiffio.h>

#include <cstring>
#include <vector>

namespace RasterTests {
namespace {

using Drawing::GDIPLUS::MultiframeOutputContext;

// Sizes are in page units and must be whole numbers, because the tests cast them to int and
// compare them with the decoded frame size. A page must also be wider than 20 and higher than 17,
// since the first test probes pixel (20, 17) on it; the page of 50 x 20 only just fits.
struct TestPage {
    float width, height;
    std::uint8_t r, g, b;
};

// Three pages of different sizes, each with a square of its own color.
constexpr TestPage kPages[] = {
    {40.0f, 30.0f, 255, 0, 0},
    {50.0f, 20.0f, 0, 255, 0},
    {30.0f, 60.0f, 0, 0, 255},
};

// The square spans 5 to 15 in both directions, so pixel (10, 10) lies inside it and (20, 17)
// outside. Moving it means moving those probes too.
void drawTestPage(Drawing::IOutputContext& context, const TestPage& spec) {
    drawPage(context, spec.width, spec.height, [&](Drawing::IOutputContext& page) {
        fillRect(page, 5.0f, 5.0f, 10.0f, 10.0f, spec.r, spec.g, spec.b);
    });
}

// Packs the color as 0xAARRGGBB with full alpha, the form in which decoded pixels are compared:
// the first page {255, 0, 0} becomes 0xFFFF0000, the third 0xFF0000FF.
std::uint32_t argbOf(const TestPage& spec) {
    return 0xFF000000u | std::uint32_t{spec.r} << 16 | std::uint32_t{spec.g} << 8 | spec.b;
}

// The stream length is checked between the pages, which is what pins down the delay: a page that
// has ended is held back until the next one arrives or the document ends.
TEST(Multiframe, ThreePagesBecomeThreeFramesInPageOrderWrittenOnePageLate) {
    struct Case {
        int setting;
        int compression;
        const char* prefix; // bytes the stream holds before the file
    };
    // The third case repeats LZW with four bytes already in the stream. Offsets inside a TIFF
    // count from the first byte of the file, so the frames decode after a prefix only if they were
    // written relative to offset 4.
    const Case cases[] = {
        {3, COMPRESSION_LZW, ""}, {0, COMPRESSION_NONE, ""}, {3, COMPRESSION_LZW, "HEAD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "compression " << c.setting << ", prefix '" << c.prefix << "'");
        auto properties = crispProperties();
        properties.tiffCompression = c.setting;
        const auto stream = newStream();
        const std::size_t prefix = std::strlen(c.prefix);
        if (prefix > 0) {
            stream->write(
                Core::ByteArray(reinterpret_cast<std::uint8_t*>(const_cast<char*>(c.prefix)),
                                prefix, Core::ByteOwnership::Copy),
                0, static_cast<int>(prefix));
        }
        // Built through the factory and used through the interface here; several tests below
        // construct the class directly and leave out startDocument.
        const SmartPtr<Drawing::IOutputContext> context =
            MultiframeOutputContext::create("image/tiff", stream, properties);
        EXPECT_EQ(context->getType(), Drawing::OutputTypeGraphics);
        context->startDocument();
        drawTestPage(*context, kPages[0]);
        // Page 0 has ended, yet the length is still the prefix alone, 0 or 4.
        EXPECT_EQ(stream->length(), static_cast<std::int64_t>(prefix));
        drawTestPage(*context, kPages[1]);
        // The second page pushes the first one out, so the stream grows here for the first time.
        EXPECT_GT(stream->length(), static_cast<std::int64_t>(prefix));
        drawTestPage(*context, kPages[2]);
        context->endDocument();
        saveOutput("three-pages.tif", bytesOf(stream));

        // Cutting off the prefix makes the TIFF header the first byte the decoder sees, as the
        // offsets in the file require.
        const auto frames = decodeTiff(bytesOf(stream).subspan(prefix));
        ASSERT_TRUE(frames);
        ASSERT_EQ(frames->size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TiffFrame& frame = (*frames)[i];
            EXPECT_EQ(frame.compression, c.compression);
            EXPECT_EQ(frame.image.width, static_cast<int>(kPages[i].width));
            EXPECT_EQ(frame.image.height, static_cast<int>(kPages[i].height));
            EXPECT_EQ(frame.image.pixel(10, 10), argbOf(kPages[i]));
            // Just outside the square, so a frame flooded with the page's color would fail here
            // although it passes the probe above.
            EXPECT_EQ(frame.image.pixel(20, 17), kWhite);
        }
    }
}

// A finished multi-page file leaves the stream after its last byte, so a
// second document written into the same stream follows it instead of
// overwriting its end.
TEST(Multiframe, DocumentsBackToBackInOneStreamEachDecodeAloneFromTheirOffset) {
    const auto stream = newStream();
    // Holds one entry more than there are documents: document d occupies the bytes from offsets[d]
    // up to offsets[d + 1].
    std::vector<std::int64_t> offsets{0};
    for (int document = 0; document < 2; ++document) {
        // Each document gets a context of its own, released at the end of the iteration; the
        // stream and its position are what the two have in common.
        const SmartPtr<Drawing::IOutputContext> context =
            MultiframeOutputContext::create("image/tiff", stream, crispProperties());
        context->startDocument();
        for (const TestPage& spec : kPages) {
            drawTestPage(*context, spec);
        }
        context->endDocument();
        // A seek by 0 from the current position moves nothing and reports where the stream stands.
        const std::int64_t at = stream->seek(0, Core::IO::Stream::Current);
        EXPECT_EQ(at, stream->length());
        offsets.push_back(at);
    }
    const Bytes written = bytesOf(stream);
    for (std::size_t d = 0; d < 2; ++d) {
        SCOPED_TRACE(testing::Message() << "document " << d);
        // Must stop the test on failure: the difference below is converted to an unsigned size,
        // and a negative one would turn into a huge length.
        ASSERT_LT(offsets[d], offsets[d + 1]);
        const auto frames =
            decodeTiff(written.subspan(static_cast<std::size_t>(offsets[d]),
                                       static_cast<std::size_t>(offsets[d + 1] - offsets[d])));
        ASSERT_TRUE(frames);
        ASSERT_EQ(frames->size(), std::size(kPages));
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            EXPECT_EQ((*frames)[i].image.width, static_cast<int>(kPages[i].width));
            EXPECT_EQ((*frames)[i].image.pixel(10, 10), argbOf(kPages[i]));
        }
    }
}

// Were the page held back to share its pixels with the page drawn next, frame i would show the
// color of page i + 1. The different colors reveal that.
TEST(Multiframe, RescaledPagesKeepTheirPixelsUntilTheyAreWritten) {
    auto properties = crispProperties();
    properties.tiffCompression = 3;
    // One target for pages of 40 x 30, 50 x 20 and 30 x 60: each frame must come out as exactly 24
    // x 18, whatever the proportions of its page.
    properties.targetWidth = 24.0f;
    properties.targetHeight = 18.0f;
    const auto stream = newStream();
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/tiff", stream, properties));
    // Each page filled with its color all over.
    for (const TestPage& spec : kPages) {
        drawPage(*context, spec.width, spec.height, [&](Drawing::IOutputContext& page) {
            fillRect(page, 0.0f, 0.0f, spec.width, spec.height, spec.r, spec.g, spec.b);
        });
    }
    context->endDocument();
    const auto frames = decodeTiff(bytesOf(stream));
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*frames)[i].image.width, 24);
        EXPECT_EQ((*frames)[i].image.height, 18);
        // The centre of the 24 x 18 frame. The page is filled to its edges, so rescaling has no
        // background to blend in here and the color must match exactly.
        EXPECT_EQ((*frames)[i].image.pixel(12, 9), argbOf(kPages[i]));
    }
}

TEST(Multiframe, OnePageIsWrittenAtEndDocumentAsASingleFrame) {
    const auto stream = newStream();
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/tiff", stream, crispProperties()));
    drawTestPage(*context, kPages[0]);
    // With no second page to push it out, the page is still pending; endDocument is what writes
    // it.
    EXPECT_EQ(stream->length(), 0);
    context->endDocument();
    const auto frames = decodeTiff(bytesOf(stream));
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 1u);
    // The unchanged crispProperties give an uncompressed TIFF, as setting 0 does in the first
    // test.
    EXPECT_EQ(frames->front().compression, COMPRESSION_NONE);
    EXPECT_EQ(frames->front().image.pixel(10, 10), kRed);
}

TEST(Multiframe, ADocumentWithoutPagesWritesNothing) {
    const auto stream = newStream();
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/tiff", stream, crispProperties()));
    context->startDocument();
    context->endDocument();
    EXPECT_EQ(stream->length(), 0);
}

// The second frame exists only because endDocument writes the page held back, so the count of 2
// covers both ways a page gets written.
TEST(Multiframe, EveryPageIsAFrameWhateverThePageSelection) {
    // The base context's page selection is -1 here: nothing to select.
    const auto stream = newStream();
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/tiff", stream, crispProperties()));
    drawTestPage(*context, kPages[0]);
    drawTestPage(*context, kPages[1]);
    context->endDocument();
    const auto frames = decodeTiff(bytesOf(stream));
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->size(), 2u);
}

// The second page reaches the point where the first would be written, and endDocument the point
// where the second would be. This differs from BitmapOutputContext, whose endPage throws a
// NullPointerException without a stream.
TEST(Multiframe, WithoutAStreamNothingIsWrittenAndNothingFails) {
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/tiff", nullptr, crispProperties()));
    EXPECT_NO_THROW({
        drawTestPage(*context, kPages[0]);
        drawTestPage(*context, kPages[1]);
        context->endDocument();
    });
}

// The one-page delay decides where the error shows: drawing page 1 writes page 0 as an ordinary
// PNG, and the attempt to add another frame comes with endDocument.
TEST(Multiframe, ATwoPagePngFailsAtEndDocumentAfterTheFirstPageWasWritten) {
    const auto stream = newStream();
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/png", stream, crispProperties()));
    drawTestPage(*context, kPages[0]);
    EXPECT_EQ(stream->length(), 0);
    EXPECT_NO_THROW(drawTestPage(*context, kPages[1]));
    // The first page, as one complete PNG.
    std::size_t rest = 1;
    // rest starts at 1, so the 0 expected below can only come from splitPngs, which reports no
    // bytes after the last whole PNG.
    const auto pngs = splitPngs(bytesOf(stream), &rest);
    ASSERT_EQ(pngs.size(), 1u);
    EXPECT_EQ(rest, 0u);
    const auto first = decodePng(pngs[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 40);
    EXPECT_EQ(first->pixel(10, 10), kRed);

    const Core::Exception raised = raisedBy([&] { context->endDocument(); });
    EXPECT_EQ(raised.getMessageNumber(), Core::Messages::ImageSaveFailed);
    // The failed endDocument leaves the finished first image in place and adds no second one.
    EXPECT_EQ(splitPngs(bytesOf(stream)).size(), 1u);
}

TEST(Multiframe, AOnePagePngIsWrittenNormally) {
    const auto stream = newStream();
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/png", stream, crispProperties()));
    drawTestPage(*context, kPages[2]);
    context->endDocument();
    const auto png = decodePng(bytesOf(stream));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 30);
    EXPECT_EQ(png->height, 60);
    EXPECT_EQ(png->pixel(10, 10), argbOf(kPages[2]));
}

// Setting 9 is accepted by the constructor and by the first page, because nothing is encoded until
// the second page forces the first one out.
TEST(Multiframe, ABadCompressionFailsAtTheFirstWrite) {
    auto properties = crispProperties();
    properties.tiffCompression = 9;
    const auto stream = newStream();
    SmartPtr<MultiframeOutputContext> context(
        new MultiframeOutputContext("image/tiff", stream, properties));
    EXPECT_NO_THROW(drawTestPage(*context, kPages[0]));
    const Core::Exception raised = raisedBy([&] { drawTestPage(*context, kPages[1]); });
    EXPECT_EQ(raised.getMessageNumber(), Core::Messages::TiffCompressionInvalid);
    EXPECT_EQ(stream->length(), 0);
}

} // namespace
} // namespace RasterTests
