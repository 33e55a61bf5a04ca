/*
 * Turns encoded bytes into the plain structures the tests compare, using the shared decoders for
 * the parsing. Each reader wraps its input with bytesOf, decodes it, and on failure logs a gtest
 * failure and returns false; otherwise it copies the decoder's fields into its output. The PNG,
 * GIF and TIFF readers append to vectors in that output without clearing them, so callers should
 * pass a fresh object unless they want results to accumulate. TIFF pages keep their stored rows,
 * and TiffPage::at converts single pixels on demand.
 */
#include "FormatReaders.h"

#include "support/ImageDecoders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace EncoderTests {
namespace {

TestSupport::Bytes bytesOf(const BYTE* data, std::size_t size) {
    return {data, size};
}

// Straight ARGB pixels of a decoded image.
Pixels pixelsOf(const TestSupport::DecodedImage& image) {
    Pixels pixels;
    pixels.width = static_cast<UINT>(image.width);
    pixels.height = static_cast<UINT>(image.height);
    pixels.argb.assign(image.argb.begin(), image.argb.end());
    return pixels;
}

// TIFF photometric interpretations the pages use.
constexpr unsigned kMinIsWhite = 0;
constexpr unsigned kRgb = 2;
// TiffPage::at compares only with kRgb and kPalette; any other value is read as min-is-white.
constexpr unsigned kPalette = 3;

} // namespace

// Gives the first match in file order, so for a type that repeats, such as IDAT, later chunks have
// to be found by walking chunks. The pointer refers into chunks and is lost when that vector
// changes or goes away.
const PngChunk* PngFile::find(const std::string& type) const {
    for (const PngChunk& c : chunks) {
        if (c.type == type) {
            return &c;
        }
    }
    return nullptr;
}

// Reads the data twice: pngLayout supplies the chunks, header fields and row filters, and
// decodePng supplies the pixels. If the second pass fails, out already holds the results of the
// first.
bool readPng(const BYTE* data, std::size_t size, PngFile& out) {
    const std::optional<TestSupport::PngLayout> layout =
        TestSupport::pngLayout(bytesOf(data, size));
    if (!layout) {
        ADD_FAILURE() << "not one complete PNG whose data inflates to its rows";
        return false;
    }
    for (const TestSupport::PngChunk& c : layout->chunks) {
        out.chunks.push_back({c.type, Bytes(c.data.begin(), c.data.end())});
    }
    out.width = layout->width;
    out.height = layout->height;
    out.bitDepth = layout->bitDepth;
    out.colorType = layout->colorType;
    out.filterTypes = layout->rowFilters;
    const std::optional<TestSupport::DecodedImage> image =
        TestSupport::decodePng(bytesOf(data, size));
    if (!image) {
        ADD_FAILURE() << "libpng cannot decode the PNG";
        return false;
    }
    out.pixels = pixelsOf(*image);
    return true;
}

bool readJpeg(const BYTE* data, std::size_t size, JpegFile& out) {
    const std::optional<TestSupport::JpegImage> jpeg = TestSupport::decodeJpeg(bytesOf(data, size));
    if (!jpeg) {
        ADD_FAILURE() << "libjpeg cannot decode the JPEG";
        return false;
    }
    out.width = static_cast<UINT>(jpeg->image.width);
    out.height = static_cast<UINT>(jpeg->image.height);
    out.components = jpeg->components;
    out.jfif = jpeg->jfif;
    out.densityUnit = jpeg->densityUnit;
    out.xDensity = jpeg->xDensity;
    out.yDensity = jpeg->yDensity;
    // The size is that of the destination, three ints, so the source array needs the same element
    // type and at least three entries.
    std::memcpy(out.hSampling, jpeg->hSampling, sizeof out.hSampling);
    std::memcpy(out.vSampling, jpeg->vSampling, sizeof out.vSampling);
    out.startOfFrame = jpeg->startOfFrame;
    out.pixels = pixelsOf(jpeg->image);
    return true;
}

// Neither x nor y is checked against the page. The photometric value picks the colour model first;
// the sample width matters only for the other two models.
ARGB TiffPage::at(UINT x, UINT y) const {
    const Bytes& row = rows[y];
    if (photometric == kRgb) {
        // Steps by whole bytes, so RGB samples must be 8 bits wide: pixel 5 of a 3-sample row
        // starts at byte 15.
        const BYTE* p = row.data() + std::size_t{x} * samplesPerPixel;
        // A fourth sample is taken as alpha; without one the pixel is opaque.
        const ARGB a = samplesPerPixel == 4 ? p[3] : 0xFFu;
        return a << 24 | ARGB{p[0]} << 16 | ARGB{p[1]} << 8 | p[2];
    }
    unsigned value = 0;
    switch (bitsPerSample) {
    case 1:
        // The first pixel sits in the top bit: x = 10 reads byte 1 shifted right by 5.
        value = (row[x >> 3] >> (7u - (x & 7u))) & 1u;
        break;
    case 4:
        // Even x is the high nibble, odd x the low one.
        value = (row[x >> 1] >> ((x & 1u) != 0 ? 0u : 4u)) & 0xFu;
        break;
    default:
        value = row[x];
        break;
    }
    if (photometric == kPalette) {
        // TIFF colour maps hold 16-bit channels, and the high byte is the 8-bit value: 0x8080
        // becomes 0x80. The index must lie within all three maps.
        return 0xFF000000u | ARGB{static_cast<BYTE>(colorMap[0][value] >> 8)} << 16 |
               ARGB{static_cast<BYTE>(colorMap[1][value] >> 8)} << 8 |
               static_cast<BYTE>(colorMap[2][value] >> 8);
    }
    static_assert(kMinIsWhite == 0);
    // Min-is-white bilevel: 1 is black.
    return value != 0 ? 0xFF000000u : 0xFFFFFFFFu;
}

// Decoding finishes before anything is appended, so a failure leaves pages as it was.
bool readTiff(const BYTE* data, std::size_t size, std::vector<TiffPage>& pages) {
    const std::optional<std::vector<TestSupport::TiffFrame>> frames =
        TestSupport::decodeTiff(bytesOf(data, size));
    if (!frames) {
        ADD_FAILURE() << "libtiff cannot read every page of the TIFF";
        return false;
    }
    for (const TestSupport::TiffFrame& f : *frames) {
        TiffPage page;
        page.width = static_cast<UINT>(f.image.width);
        page.height = static_cast<UINT>(f.image.height);
        page.compression = static_cast<unsigned>(f.compression);
        page.photometric = static_cast<unsigned>(f.photometric);
        page.bitsPerSample = static_cast<unsigned>(f.bitsPerSample);
        page.samplesPerPixel = static_cast<unsigned>(f.samplesPerPixel);
        page.extraSamples.assign(f.extraSamples.begin(), f.extraSamples.end());
        page.xResolution = f.xResolution;
        page.yResolution = f.yResolution;
        page.resolutionUnit = static_cast<unsigned>(f.resolutionUnit);
        page.rowsPerStrip = f.rowsPerStrip;
        page.strips = f.strips;
        for (int c = 0; c < 3; ++c) {
            page.colorMap[c] = f.colorMap[c];
        }
        for (const std::vector<std::uint8_t>& row : f.rows) {
            page.rows.emplace_back(row.begin(), row.end());
        }
        // Moved because a page owns all its rows; the next pass builds a new one.
        pages.push_back(std::move(page));
    }
    return true;
}

bool readGif(const BYTE* data, std::size_t size, GifFile& out) {
    const std::optional<TestSupport::GifImage> gif = TestSupport::decodeGif(bytesOf(data, size));
    if (!gif) {
        ADD_FAILURE() << "giflib cannot decode the GIF";
        return false;
    }
    out.version = gif->version;
    out.width = static_cast<UINT>(gif->screenWidth);
    out.height = static_cast<UINT>(gif->screenHeight);
    out.imageCount = gif->imageCount;
    for (const std::uint32_t rgb : gif->globalPalette) {
        // Palette entries arrive as 0xRRGGBB without alpha, so 0x102030 becomes 0xFF102030 and
        // compares equal to an opaque ARGB colour.
        out.colorTable.push_back(0xFF000000u | rgb);
    }
    out.transparentIndex = gif->transparentIndex;
    out.indices.assign(gif->indices.begin(), gif->indices.end());
    return true;
}

bool readBmp(const BYTE* data, std::size_t size, BmpFile& out) {
    const std::optional<TestSupport::BmpFile> bmp = TestSupport::decodeBmp(bytesOf(data, size));
    // The header size must be exactly 40, so the longer V4 and V5 headers are rejected even when
    // the file decodes. The null test has to come first.
    if (!bmp || bmp->headerSize != 40) {
        ADD_FAILURE() << "not a BMP with a BITMAPINFOHEADER, or cut short";
        return false;
    }
    out = *bmp;
    return true;
}

} // namespace EncoderTests
