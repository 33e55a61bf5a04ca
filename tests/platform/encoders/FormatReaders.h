#pragma once
// The encoders' output as the encoder tests read it, through the shared
// independent decoders (tests/support/ImageDecoders.h). Each returns false
// (with a message in the gtest log) when the bytes are not a valid file of
// its format.

#include "platform/WinTypes.h"
#include "support/ImageDecoders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace EncoderTests {

using Bytes = std::vector<BYTE>;

// Straight ARGB pixels, row-major, top row first.
struct Pixels {
    UINT width = 0;
    UINT height = 0;
    std::vector<ARGB> argb;
    ARGB at(UINT x, UINT y) const { return argb[std::size_t{y} * width + x]; }
};

// ---- PNG ----------------------------------------------------------------------
struct PngChunk {
    std::string type;
    Bytes data;
};
struct PngFile {
    std::vector<PngChunk> chunks;
    UINT width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    Pixels pixels;                // through libpng's simplified reader (palette and tRNS applied)
    std::vector<int> filterTypes; // per row, from the data inflated by zlib
    const PngChunk* find(const std::string& type) const;
};
bool readPng(const BYTE* data, std::size_t size, PngFile& out);

// ---- JPEG ---------------------------------------------------------------------
struct JpegFile {
    UINT width = 0, height = 0;
    int components = 0;
    bool jfif = false;
    int densityUnit = 0, xDensity = 0, yDensity = 0;
    int hSampling[3] = {}, vSampling[3] = {};
    BYTE startOfFrame = 0; // marker byte after 0xFF of the first SOFn (0xC0 = baseline)
    Pixels pixels;         // alpha 255
};
bool readJpeg(const BYTE* data, std::size_t size, JpegFile& out);

// ---- TIFF ---------------------------------------------------------------------
struct TiffPage {
    UINT width = 0, height = 0;
    unsigned compression = 0, photometric = 0, bitsPerSample = 0, samplesPerPixel = 0;
    std::vector<unsigned> extraSamples;
    float xResolution = 0.0f, yResolution = 0.0f;
    unsigned resolutionUnit = 0;
    std::uint32_t rowsPerStrip = 0; // as the directory states it
    std::uint32_t strips = 0;
    std::vector<std::uint16_t> colorMap[3]; // palette pages: red, green, blue
    std::vector<Bytes> rows;                // decoded scanlines as stored
    // Pixel x of the page as ARGB (RGB, RGBA, palette, min-is-white).
    ARGB at(UINT x, UINT y) const;
};
bool readTiff(const BYTE* data, std::size_t size, std::vector<TiffPage>& pages);

// ---- GIF ----------------------------------------------------------------------
struct GifFile {
    std::string version; // "GIF87a" or "GIF89a"
    UINT width = 0, height = 0;
    int imageCount = 0;
    std::vector<ARGB> colorTable; // global table, alpha 255
    int transparentIndex = -1;    // of the first image
    Bytes indices;                // first image, row-major
};
bool readGif(const BYTE* data, std::size_t size, GifFile& out);

// ---- BMP ----------------------------------------------------------------------
using BmpFile = TestSupport::BmpFile;
bool readBmp(const BYTE* data, std::size_t size, BmpFile& out);

} // namespace EncoderTests
