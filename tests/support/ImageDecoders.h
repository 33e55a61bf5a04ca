#pragma once

// The independent readers of every test that checks encoded images: libpng,
// libjpeg, libtiff and giflib decode what the library or the PDF client wrote
// (in memory or in a file), zlib inflates PNG data, BMP is parsed by hand;
// nothing of the library is involved. The header fields that tests name are
// read as their file formats lay them out.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

using Bytes = std::span<const std::uint8_t>;

// Straight-alpha pixels, row after row.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t pixel(int x, int y) const {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

// ---- PNG --------------------------------------------------------------------
// The complete PNG files lying back to back in bytes, each from its signature
// to the end of its IEND chunk. Stops at the first byte that does not start
// one; the rest is reported in *rest.
std::vector<Bytes> splitPngs(Bytes bytes, std::size_t* rest = nullptr);
std::optional<DecodedImage> decodePng(Bytes png);
// The pHYs chunk: pixels per unit and the unit (1 = metre).
struct PngDensity {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    int unit = 0;
};
std::optional<PngDensity> pngDensity(Bytes png);
struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};
// How one PNG is laid out: its chunks in file order, the header's fields and
// the filter type of every row (from the image data inflated by zlib).
struct PngLayout {
    std::vector<PngChunk> chunks;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    std::vector<int> rowFilters;
    const PngChunk* find(std::string_view type) const;
};
// Nothing when png is not one complete PNG (signature, IHDR, IEND) whose
// non-interlaced data inflates to exactly its rows.
std::optional<PngLayout> pngLayout(Bytes png);

// ---- JPEG -------------------------------------------------------------------
struct JpegImage {
    DecodedImage image; // alpha always 0xFF
    int components = 0;
    // First entry (the DC step) of the luminance quantization table.
    int luminanceDcQuantizer = 0;
    bool jfif = false; // a JFIF APP0 marker
    int densityUnit = 0;
    int xDensity = 0;
    int yDensity = 0;
    int hSampling[3] = {}; // of the first three components
    int vSampling[3] = {};
    std::uint8_t startOfFrame = 0; // the marker byte of the first SOFn (0xC0: baseline)
};
std::optional<JpegImage> decodeJpeg(Bytes jpeg);

// ---- TIFF -------------------------------------------------------------------
struct TiffFrame {
    int compression = 0; // the TIFF Compression tag
    DecodedImage image;  // through libtiff's RGBA reader
    // The directory's other tags, as stored or defaulted by libtiff.
    int photometric = 0;
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    std::vector<int> extraSamples;
    float xResolution = 0.0f; // 0 when absent
    float yResolution = 0.0f;
    int resolutionUnit = 0;
    std::uint32_t rowsPerStrip = 0;
    std::uint32_t strips = 0;
    std::vector<std::uint16_t> colorMap[3];      // palette pages: red, green, blue
    std::vector<std::vector<std::uint8_t>> rows; // the scanlines as stored, decoded
};
// Every directory of the file, in order.
std::optional<std::vector<TiffFrame>> decodeTiff(Bytes tiff);

// ---- GIF --------------------------------------------------------------------
struct GifImage {
    std::string version; // "GIF87a" or "GIF89a"
    int screenWidth = 0;
    int screenHeight = 0;
    int imageCount = 0;
    std::vector<std::uint32_t> globalPalette; // 0xRRGGBB; empty without one
    // The first image.
    int width = 0;
    int height = 0;
    int transparentIndex = -1; // from the graphics control extension; -1 none
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> palette; // 0xRRGGBB

    int index(int x, int y) const {
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
    std::uint32_t color(int x, int y) const {
        return palette[static_cast<std::size_t>(index(x, y))];
    }
};
std::optional<GifImage> decodeGif(Bytes gif);

// ---- BMP --------------------------------------------------------------------
struct BmpHeader {
    std::uint32_t fileSize = 0;
    int width = 0;
    int height = 0; // positive: bottom-up rows
    int bitCount = 0;
};
std::optional<BmpHeader> readBmpHeader(Bytes bmp);
// Every field of the file header and of a BITMAPINFOHEADER, the colour table
// and the pixel rows as stored.
struct BmpFile {
    std::uint16_t type = 0;
    std::uint32_t fileSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t offBits = 0;
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // positive: bottom-up rows
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
    std::vector<std::uint32_t> colorTable; // RGBQUADs as little-endian words
    std::uint32_t stride = 0;              // bytes per stored row
    std::vector<std::uint8_t> pixelData;   // stride x height bytes at offBits
    // Pixel (x, y), y from the top, as ARGB: 32-bit keeps the 4th byte as
    // alpha, 24-bit and indexed pixels have alpha 0xFF.
    std::uint32_t pixel(int x, int y) const;
};
// Nothing when the bytes are shorter than the headers, the size is not
// positive, or the colour table or pixel rows run past the end.
std::optional<BmpFile> decodeBmp(Bytes bmp);

// ---- Files ------------------------------------------------------------------
std::optional<DecodedImage> readPng(const std::string& path);
std::optional<DecodedImage> readJpeg(const std::string& path);
// Every page (directory) of a TIFF file; empty when any cannot be decoded.
std::vector<DecodedImage> readTiffPages(const std::string& path);

} // namespace TestSupport
