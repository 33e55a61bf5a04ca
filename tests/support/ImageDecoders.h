#pragma once

// The independent readers of every test that checks encoded images: libpng,
// libjpeg, libtiff and giflib decode what the library or the PDF client wrote
// (in memory or in a file); nothing of the library is involved. The few
// header fields that tests name are read as their file formats lay them out.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

// ---- JPEG -------------------------------------------------------------------
struct JpegImage {
    DecodedImage image; // alpha always 0xFF
    int components = 0;
    // First entry (the DC step) of the luminance quantization table.
    int luminanceDcQuantizer = 0;
};
std::optional<JpegImage> decodeJpeg(Bytes jpeg);

// ---- TIFF -------------------------------------------------------------------
struct TiffFrame {
    int compression = 0; // the TIFF Compression tag
    DecodedImage image;
};
// Every directory of the file, in order.
std::optional<std::vector<TiffFrame>> decodeTiff(Bytes tiff);

// ---- GIF --------------------------------------------------------------------
struct GifImage {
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

// ---- Files ------------------------------------------------------------------
std::optional<DecodedImage> readPng(const std::string& path);
std::optional<DecodedImage> readJpeg(const std::string& path);
// Every page (directory) of a TIFF file; empty when any cannot be decoded.
std::vector<DecodedImage> readTiffPages(const std::string& path);

} // namespace TestSupport
