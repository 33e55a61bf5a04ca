// Encoding the pages: the format of every MIME type, the parameters, pages
// back to back, page selection and the failures.
#include "Core/Messages.h"
#include "raster/RasterTestSupport.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace RasterTests {
namespace {

// The length is passed in because a signature may contain a zero byte: strlen would see 3
// characters in the TIFF signature of 4. The size check comes first, so memcmp does not read past
// the end of a short result.
bool startsWith(Bytes bytes, const char* signature, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

// Width and height of the first image of bytes, read by that format's reader.
using SizeReader = std::optional<std::pair<int, int>> (*)(Bytes);

std::optional<std::pair<int, int>> pngSize(Bytes bytes) {
    const auto image = decodePng(bytes);
    return image ? std::optional(std::pair(image->width, image->height)) : std::nullopt;
}
std::optional<std::pair<int, int>> jpegSize(Bytes bytes) {
    const auto image = decodeJpeg(bytes);
    return image ? std::optional(std::pair(image->image.width, image->image.height)) : std::nullopt;
}
// Anything but exactly one frame counts as unreadable, so a page written as several frames fails
// the size comparison.
std::optional<std::pair<int, int>> tiffSize(Bytes bytes) {
    const auto frames = decodeTiff(bytes);
    if (!frames || frames->size() != 1) {
        return std::nullopt;
    }
    return std::pair(frames->front().image.width, frames->front().image.height);
}
std::optional<std::pair<int, int>> gifSize(Bytes bytes) {
    const auto image = decodeGif(bytes);
    return image ? std::optional(std::pair(image->width, image->height)) : std::nullopt;
}
// The file size in the header must equal the bytes at hand, which catches both a cut-off file and
// bytes left over behind it. A BMP may store its height as negative for rows from the top down,
// hence the absolute value.
std::optional<std::pair<int, int>> bmpSize(Bytes bytes) {
    const auto header = readBmpHeader(bytes);
    if (!header || header->fileSize != bytes.size()) {
        return std::nullopt;
    }
    return std::pair(header->width, std::abs(header->height));
}

TEST(PageWriting, EveryMimeTypeWritesItsFormat) {
    struct Case {
        const char* mimeType;
        const char* signature;
        std::size_t signatureLength;
        // Besides reading the size, this pointer tells the TIFF case apart in the signature check
        // below.
        SizeReader size;
    };
    const Case cases[] = {
        {"image/png", "\x89PNG\r\n\x1a\n", 8, pngSize},
        {"image/jpeg", "\xFF\xD8\xFF", 3, jpegSize},
        {"image/tiff", "II*\0", 4, tiffSize},
        {"image/gif", "GIF8", 4, gifSize},
        {"image/bmp", "BM", 2, bmpSize},
        {"application/vnd.ibm.iocap", "BM", 2, bmpSize}, // IOCA is served as BMP
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mimeType);
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext(c.mimeType, stream, crispProperties(), -1));
        // An odd width on purpose: 47 pixels of 3 bytes make 141, which a 24-bit BMP has to pad to
        // 144 bytes per row.
        drawPage(*context, 47.0f, 33.0f,
                 [](Drawing::IOutputContext& page) { fillRect(page, 5.0f, 5.0f, 20.0f, 10.0f); });
        const Bytes written = bytesOf(stream);
        // A TIFF may be little-endian (II) or big-endian (MM), and both are valid, so the second
        // signature is accepted for that format alone.
        EXPECT_TRUE(startsWith(written, c.signature, c.signatureLength) ||
                    (c.size == tiffSize && startsWith(written, "MM\0*", 4)));
        EXPECT_EQ(c.size(written), std::optional(std::pair(47, 33)));
    }
}

TEST(PageWriting, JpegPagesAreOpaqueAndTransparencyIsRefusedWithOneWarning) {
    auto properties = crispProperties();
    properties.transparentBackground = true;
    const auto stream = newStream();
    // Must exist before the context, because the warning is issued while the context is being
    // constructed.
    const LogCapture log;
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/jpeg", stream, properties, -1));
    const auto warnings = log.lines(Core::Log::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], Core::String::formatS(Core::Messages::JpegTransparencyIgnored).toUtf8());
    // The context turns the flag off in the properties it works with, so the page is then drawn on
    // an opaque background.
    EXPECT_FALSE(context->getImageEncodingProperties().transparentBackground);

    // An opaque JPEG document asked for nothing JPEG cannot do: no warning.
    const LogCapture quiet;
    SmartPtr<BitmapOutputContext> opaque(
        new BitmapOutputContext("image/jpeg", newStream(), crispProperties(), -1));
    EXPECT_TRUE(quiet.lines(Core::Log::Warning).empty());

    drawPage(*context, 40.0f, 30.0f,
             [](Drawing::IOutputContext& page) { fillRect(page, 10.0f, 10.0f, 20.0f, 10.0f); });
    const auto jpeg = decodeJpeg(bytesOf(stream));
    ASSERT_TRUE(jpeg);
    // Three components mean color without an alpha channel.
    EXPECT_EQ(jpeg->components, 3);
    // Lossy: near white where nothing was drawn, near red inside the square.
    const std::uint32_t blank = jpeg->image.pixel(2, 2);
    // The shifts bind tighter than the mask, so this isolates the red byte; the next two lines do
    // the same for green and blue. White has 255 in each, and 240 leaves room for the loss.
    EXPECT_GE(blank >> 16 & 0xFF, 240u);
    EXPECT_GE(blank >> 8 & 0xFF, 240u);
    EXPECT_GE(blank & 0xFF, 240u);
    // The centre of the square, which spans 10 to 30 across and 10 to 20 down, as far as possible
    // from the edges where JPEG smears colors.
    const std::uint32_t inside = jpeg->image.pixel(20, 15);
    EXPECT_GE(inside >> 16 & 0xFF, 200u);
    EXPECT_LE(inside >> 8 & 0xFF, 60u);
    // Still one: drawing and writing the page must not repeat the warning given at construction.
    EXPECT_EQ(log.lines(Core::Log::Warning).size(), 1u);
}

// The same request as for JPEG above, but PNG can store alpha, so the flag survives and the log
// stays silent.
TEST(PageWriting, OtherFormatsKeepTransparencyWithoutAWarning) {
    auto properties = crispProperties();
    properties.transparentBackground = true;
    const LogCapture log;
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", newStream(), properties, -1));
    EXPECT_TRUE(log.lines(Core::Log::Warning).empty());
    EXPECT_TRUE(context->getImageEncodingProperties().transparentBackground);
}

TEST(PageWriting, JpegQualityReachesTheEncoder) {
    // The DC step of the luminance table: 16 at quality 50, scaled by
    // (200 - 2 q) / 100 above it, and at least 1.
    struct Case {
        int quality;
        int dcStep;
    };
    // Worked out from 16: quality 75 scales by (200 - 150) / 100 = 0.5 to 8, and quality 100
    // scales by 0, which the lower bound lifts to 1. The quantizer comes from the file's table, so
    // a blank page is enough.
    for (const Case c : {Case{50, 16}, Case{75, 8}, Case{100, 1}}) {
        SCOPED_TRACE(c.quality);
        auto properties = crispProperties();
        properties.jpegQuality = c.quality;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/jpeg", stream, properties, -1));
        drawPage(*context, 16.0f, 16.0f);
        const auto jpeg = decodeJpeg(bytesOf(stream));
        ASSERT_TRUE(jpeg);
        EXPECT_EQ(jpeg->luminanceDcQuantizer, c.dcStep);
    }
}

TEST(PageWriting, TiffCompressionSettingsMapToTheTiffCompressions) {
    struct Case {
        int setting;
        int compression; // TIFF tag value
        bool bilevel;
    };
    // Settings 1, 2 and 4 are the fax encodings, which hold one bit per pixel; 0 and 3 keep the
    // colors.
    const Case cases[] = {
        {0, COMPRESSION_NONE, false},     {1, COMPRESSION_CCITTFAX3, true},
        {2, COMPRESSION_CCITTFAX4, true}, {3, COMPRESSION_LZW, false},
        {4, COMPRESSION_CCITTRLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        auto properties = crispProperties();
        properties.tiffCompression = c.setting;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/tiff", stream, properties, -1));
        drawPage(*context, 40.0f, 30.0f,
                 [](Drawing::IOutputContext& page) { fillRect(page, 10.0f, 10.0f, 20.0f, 10.0f); });
        const auto frames = decodeTiff(bytesOf(stream));
        ASSERT_TRUE(frames);
        ASSERT_EQ(frames->size(), 1u);
        const TiffFrame& frame = frames->front();
        EXPECT_EQ(frame.compression, c.compression);
        EXPECT_EQ(frame.image.pixel(2, 2), kWhite);
        // Bilevel compressions take red as dark.
        EXPECT_EQ(frame.image.pixel(15, 15), c.bilevel ? 0xFF000000u : kRed);
    }
}

TEST(PageWriting, AnUnknownTiffCompressionFailsBeforeAnythingIsWritten) {
    // The values next to the valid range of 0 to 4 on both sides, and one far away from it.
    for (const int setting : {5, -1, 100}) {
        SCOPED_TRACE(setting);
        auto properties = crispProperties();
        properties.tiffCompression = setting;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/tiff", stream, properties, -1));
        const Core::Exception raised = raisedBy([&] { drawPage(*context, 10.0f, 10.0f); });
        EXPECT_EQ(raised.getMessageNumber(), Core::Messages::TiffCompressionInvalid);
        // The count is checked before the argument is read; the error must carry the rejected
        // setting, so that a message can name it.
        ASSERT_EQ(raised.getArguments().size(), 1);
        EXPECT_EQ(std::get<int>(raised.getArguments().at(0)), setting);
        EXPECT_EQ(raised.getSourceUnit(), Core::String("BitmapOutputContext"));
        // The setting is rejected before the encoder produces output, so the stream is not left
        // with the start of a file.
        EXPECT_EQ(stream->length(), 0);
    }
}

TEST(PageWriting, AMimeTypeWithoutEncoderFailsAtTheFirstWrittenPage) {
    // "image/PNG" is in the list because the lookup respects case: the lower-case name works in
    // the tests above, this one finds no encoder.
    for (const char* mimeType : {"image/x-unknown", "image/PNG", ""}) {
        SCOPED_TRACE(mimeType);
        const auto stream = newStream();
        // Page 1 is the first one written: page 0 is drawn and dropped.
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext(mimeType, stream, crispProperties(), 1));
        // Passing here shows that neither the constructor nor a page that is not selected looks
        // for the encoder.
        EXPECT_NO_THROW(drawPage(*context, 10.0f, 10.0f));
        const Core::Exception raised = raisedBy([&] { drawPage(*context, 10.0f, 10.0f); });
        EXPECT_EQ(raised.getMessageNumber(), Core::Messages::EncoderNotFound);
        ASSERT_EQ(raised.getArguments().size(), 1);
        // The type is reported exactly as it was given, without any change of case.
        EXPECT_EQ(std::get<Core::String>(raised.getArguments().at(0)), Core::String(mimeType));
        EXPECT_EQ(stream->length(), 0);
    }
}

TEST(PageWriting, APageThatFailedToBeWrittenIsNotCounted) {
    // Page 0 is selected; its failed writing leaves the page count at 0, so
    // the next page is page 0 again and is written (and fails) too.
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/x-unknown", newStream(), crispProperties(), 0));
    // If the failed page were counted, the second attempt would be page 1, which is not selected.
    // It would be dropped without an error, and the message number would be 0 instead of
    // EncoderNotFound.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(raisedBy([&] { drawPage(*context, 10.0f, 10.0f); }).getMessageNumber(),
                  Core::Messages::EncoderNotFound);
    }
}

TEST(PageWriting, WritingWithoutAStreamIsANullPointer) {
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", nullptr, crispProperties(), -1));
    // Drawing needs no stream, so starting the page succeeds; the missing stream matters when
    // endPage writes.
    context->startPage(Drawing::SizeF(10.0f, 10.0f));
    EXPECT_THROW(context->endPage(), Core::NullPointerException);
}

TEST(PageWriting, PagesFollowEachOtherInTheStream) {
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, crispProperties(), -1));
    drawPage(*context, 100.0f, 50.0f);
    drawPage(*context, 60.0f, 80.0f);
    // Starts at a value other than the expected one, so the check for 0 proves that splitPngs has
    // set it.
    std::size_t rest = 1;
    const auto pngs = splitPngs(bytesOf(stream), &rest);
    EXPECT_EQ(rest, 0u);
    ASSERT_EQ(pngs.size(), 2u);
    // The two pages differ in size, so the order in the stream is checked along with the count.
    EXPECT_EQ(pngSize(pngs[0]), std::optional(std::pair(100, 50)));
    EXPECT_EQ(pngSize(pngs[1]), std::optional(std::pair(60, 80)));
}

// The size of a lone image and the colour of one of its pixels, as the
// format's own reader decodes it; BMP, which has no library reader here, by
// its header and its bottom-up 24-bit rows.
struct DecodedPage {
    int width = 0;
    int height = 0;
    std::uint32_t probe = 0; // 0xAARRGGBB at (probeX, probeY)
};
// The probe must lie within the square of 20 x 20 that the test draws at the origin of each page,
// and within the smallest page. The bottom-up row calculation for BMP uses it too.
constexpr int kProbeX = 10;
constexpr int kProbeY = 10;
using PageReader = std::optional<DecodedPage> (*)(Bytes);

// Turns a missing image and one too small for the probe into the same empty result, so pixel() is
// not asked for a position outside the image.
std::optional<DecodedPage> pageOf(const std::optional<DecodedImage>& image) {
    if (!image || image->width <= kProbeX || image->height <= kProbeY) {
        return std::nullopt;
    }
    return DecodedPage{image->width, image->height, image->pixel(kProbeX, kProbeY)};
}
std::optional<DecodedPage> readPngPage(Bytes bytes) {
    return pageOf(decodePng(bytes));
}
std::optional<DecodedPage> readJpegPage(Bytes bytes) {
    const auto jpeg = decodeJpeg(bytes);
    return jpeg ? pageOf(jpeg->image) : std::nullopt;
}
// A lone file must hold a single frame; more would mean that pages had been joined into one TIFF.
std::optional<DecodedPage> readTiffPage(Bytes bytes) {
    const auto frames = decodeTiff(bytes);
    if (!frames || frames->size() != 1) {
        return std::nullopt;
    }
    return pageOf(frames->front().image);
}
std::optional<DecodedPage> readGifPage(Bytes bytes) {
    const auto gif = decodeGif(bytes);
    if (!gif || gif->width <= kProbeX || gif->height <= kProbeY) {
        return std::nullopt;
    }
    // The GIF reader's color is given full alpha here, so that it can be compared with the other
    // formats.
    return DecodedPage{gif->width, gif->height, 0xFF000000u | gif->color(kProbeX, kProbeY)};
}
std::optional<DecodedPage> readBmpPage(Bytes bytes) {
    const auto header = readBmpHeader(bytes);
    // The row arithmetic below holds for 24-bit rows stored from the bottom up. The height test
    // also turns away top-down files, since a negative height is below the probe.
    if (!header || header->fileSize != bytes.size() || header->bitCount != 24 ||
        header->height <= kProbeY || header->width <= kProbeX) {
        return std::nullopt;
    }
    // Puts the four bytes together with the lowest first, the byte order of BMP, independent of
    // the machine's own order and of alignment.
    const auto le32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
               std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
    };
    const std::size_t pixels = le32(10); // bfOffBits
    // Rows are padded to a multiple of 4 bytes: 47 pixels take 141 bytes and become 144, 30 pixels
    // take 90 and become 92.
    const std::size_t stride = (static_cast<std::size_t>(header->width) * 3 + 3) & ~std::size_t{3};
    // The last row comes first in the file. In a page 33 high, row 10 from the top is stored row
    // 33 - 1 - 10 = 22, so the probe sits 22 * 144 + 10 * 3 = 3198 bytes after the start of the
    // pixels.
    const std::size_t at = pixels +
                           static_cast<std::size_t>(header->height - 1 - kProbeY) * stride +
                           static_cast<std::size_t>(kProbeX) * 3;
    // The offset of the pixels comes from the file itself, so the three bytes of the probe must be
    // shown to exist before they are read.
    if (at + 3 > bytes.size()) {
        return std::nullopt;
    }
    // The bytes of a pixel are stored as blue, green, red, so the third one goes to the red
    // position.
    return DecodedPage{header->width, header->height,
                       0xFF000000u | std::uint32_t{bytes[at + 2]} << 16 |
                           std::uint32_t{bytes[at + 1]} << 8 | bytes[at]};
}

// Returns the largest difference of the four channels, alpha included: 0xFFFF0000 against
// 0xFFF00A05 gives 15, from red. Both bytes become int before the subtraction, because an unsigned
// difference would wrap.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d =
            static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        worst = std::max(worst, std::abs(d));
    }
    return worst;
}

// Every page of a document goes into one stream: each must be a whole file of
// its own, starting where the stream stood when its page ended, so that a
// reader can take any page alone from its offset.
TEST(PageWriting, PagesBackToBackInOneStreamEachDecodeAloneFromTheirOffset) {
    struct Case {
        const char* mimeType;
        PageReader read;
        int tolerance; // per channel: JPEG is lossy
    };
    // The lossless formats must match exactly; GIF can do so because a page has just two colors.
    // The tolerance of 24 allows for JPEG's rounding, not for a different page color.
    const Case cases[] = {
        {"image/png", readPngPage, 0},   {"image/jpeg", readJpegPage, 24},
        {"image/tiff", readTiffPage, 0}, {"image/gif", readGifPage, 0},
        {"image/bmp", readBmpPage, 0},
    };
    struct Page {
        float width, height;
        std::uint8_t r, g, b;
    };
    // Each page has its own size and color, so a page decoded from the wrong offset cannot pass
    // for another.
    constexpr Page pages[] = {
        {47.0f, 33.0f, 255, 0, 0}, {30.0f, 52.0f, 0, 0, 255}, {61.0f, 24.0f, 0, 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mimeType);
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext(c.mimeType, stream, crispProperties(), -1));
        std::vector<std::int64_t> offsets{0};
        for (const Page& page : pages) {
            drawPage(*context, page.width, page.height, [&](Drawing::IOutputContext& on) {
                // The JPEG block that holds the probe covers pixels 8 to 15 in both directions and
                // lies wholly inside this square, so no edge disturbs its color.
                fillRect(on, 0.0f, 0.0f, 20.0f, 20.0f, page.r, page.g, page.b);
            });
            // The stream stands after the bytes written: at its end.
            const std::int64_t at = stream->seek(0, Core::IO::Stream::Current);
            EXPECT_EQ(at, stream->length());
            // One more offset than pages: page i lies between offsets[i] and offsets[i + 1].
            offsets.push_back(at);
        }
        const Bytes written = bytesOf(stream);
        // Ties the recorded positions to the real content, so that the slices below cover the
        // stream without a remainder.
        ASSERT_EQ(static_cast<std::size_t>(offsets.back()), written.size());
        for (std::size_t i = 0; i < std::size(pages); ++i) {
            SCOPED_TRACE(testing::Message() << "page " << i);
            // Ensures that the page wrote something and that the unsigned length computed below
            // cannot wrap around.
            ASSERT_LT(offsets[i], offsets[i + 1]);
            const auto decoded =
                c.read(written.subspan(static_cast<std::size_t>(offsets[i]),
                                       static_cast<std::size_t>(offsets[i + 1] - offsets[i])));
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->width, static_cast<int>(pages[i].width));
            EXPECT_EQ(decoded->height, static_cast<int>(pages[i].height));
            const std::uint32_t expected = 0xFF000000u | std::uint32_t{pages[i].r} << 16 |
                                           std::uint32_t{pages[i].g} << 8 | pages[i].b;
            // On failure the probe is printed in hexadecimal, where its channels can be read off.
            EXPECT_LE(channelDistance(decoded->probe, expected), c.tolerance)
                << std::hex << decoded->probe;
        }
    }
}

TEST(PageWriting, PagesAreWrittenAfterWhatTheStreamHolds) {
    const auto stream = newStream();
    stream->write(Core::ByteArray(reinterpret_cast<std::uint8_t*>(const_cast<char*>("HEAD")), 4,
                                  Core::ByteOwnership::Copy),
                  0, 4);
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, crispProperties(), -1));
    drawPage(*context, 30.0f, 20.0f);
    const Bytes written = bytesOf(stream);
    // Guards the slice below: there must be bytes after the four that were there before.
    ASSERT_GT(written.size(), 4u);
    EXPECT_EQ(std::memcmp(written.data(), "HEAD", 4), 0);
    EXPECT_EQ(pngSize(written.subspan(4)), std::optional(std::pair(30, 20)));
}

TEST(PageWriting, OnlyTheSelectedPageIsWritten) {
    struct Case {
        int selected;
        int pages;
        std::vector<int> writtenWidths; // page k is 10 * (k + 1) units wide
    };
    // Counting starts at 0, so page 2 of 5 is the one 30 units wide. Page 2 of a document with two
    // pages does not exist, and nothing is written. Any negative selection tried here, -1 or -7,
    // writes all pages.
    const Case cases[] = {
        {2, 5, {30}}, {0, 3, {10}}, {2, 2, {}}, {-1, 3, {10, 20, 30}}, {-7, 2, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.selected << " of " << c.pages);
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, crispProperties(), c.selected));
        for (int page = 0; page < c.pages; ++page) {
            // The width identifies the page in the output: page 0 is 10 wide, page 1 is 20, and so
            // on.
            drawPage(*context, 10.0f * static_cast<float>(page + 1), 8.0f);
        }
        const auto pngs = splitPngs(bytesOf(stream));
        // Stops the test on a wrong count, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(pngs.size(), c.writtenWidths.size());
        for (std::size_t i = 0; i < pngs.size(); ++i) {
            EXPECT_EQ(pngSize(pngs[i]), std::optional(std::pair(c.writtenWidths[i], 8)));
        }
    }
}

TEST(PageWriting, TheStreamIsTheOneGivenAndAPageNeverEndedIsLost) {
    const auto stream = newStream();
    {
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, crispProperties(), -1));
        EXPECT_EQ(context->getBitmapStream().get(), stream.get());
        // The page is started but not ended, and the context is destroyed with the block. The
        // destructor must not write the unfinished page.
        context->startPage(Drawing::SizeF(10.0f, 10.0f));
    }
    EXPECT_EQ(stream->length(), 0);
    // The test's own reference is the last one, so the context has released the stream it was
    // given.
    EXPECT_EQ(stream->getRefCount(), 1);
}

} // namespace
} // namespace RasterTests
