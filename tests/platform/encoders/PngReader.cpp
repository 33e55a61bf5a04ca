/*
 * Reads a PNG twice, by hand and through libpng, so tests can check both the file's structure and
 * its pixels. readPng walks the chunks into a PngFile, takes width, height, bit depth and colour
 * type from IHDR, then has readFilterTypes inflate the IDAT data. That order matters, since the
 * row size is worked out from the IHDR fields. libpng decodes the same bytes last and fills the
 * ARGB pixels. Each failure is reported to the running test and returns false, and the output may
 * by then be partly filled.
 */
#include "FormatReaders.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

namespace EncoderTests {
namespace {

std::uint32_t be32(const BYTE* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The filter type byte of every row, from the IDAT data inflated by zlib.
bool readFilterTypes(const PngFile& png, std::vector<int>& types) {
    Bytes compressed;
    // The IDAT chunks carry one zlib stream cut into pieces, so they are joined in file order
    // before inflating.
    for (const PngChunk& c : png.chunks) {
        if (c.type == "IDAT") {
            compressed.insert(compressed.end(), c.data.begin(), c.data.end());
        }
    }
    const int channels = png.colorType == 2 ? 3 : png.colorType == 6 ? 4 : 1;
    // Rows are padded to whole bytes: 47 pixels of 4 bits are 188 bits, and (188 + 7) / 8 gives 24
    // bytes.
    const std::size_t rowBytes =
        (std::size_t{png.width} * static_cast<std::size_t>(channels * png.bitDepth) + 7) / 8;
    // Each row is preceded by its filter byte, so the stride is rowBytes + 1.
    Bytes raw((rowBytes + 1) * png.height);
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) !=
            Z_OK ||
        size != raw.size()) {
        ADD_FAILURE() << "zlib: IDAT data does not inflate to the image's rows";
        return false;
    }
    for (UINT y = 0; y < png.height; ++y) {
        types.push_back(raw[y * (rowBytes + 1)]);
    }
    return true;
}

} // namespace

const PngChunk* PngFile::find(const std::string& type) const {
    for (const PngChunk& c : chunks) {
        if (c.type == type) {
            return &c;
        }
    }
    return nullptr;
}

bool readPng(const BYTE* data, std::size_t size, PngFile& out) {
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || std::memcmp(data, signature, 8) != 0) {
        ADD_FAILURE() << "no PNG signature";
        return false;
    }
    // Chunk walk: length, type, data, CRC (the CRC is libpng's to check below).
    std::size_t at = 8;
    while (at + 12 <= size) {
        const std::uint32_t length = be32(data + at);
        // The 12 bytes are the length, type and CRC fields around the data, so an empty chunk
        // still takes 12.
        if (at + 12 + length > size) {
            ADD_FAILURE() << "truncated chunk";
            return false;
        }
        PngChunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(data + at + 4), 4);
        chunk.data.assign(data + at + 8, data + at + 8 + length);
        out.chunks.push_back(std::move(chunk));
        at += 12 + length;
        if (out.chunks.back().type == "IEND") {
            break;
        }
    }
    const PngChunk* ihdr = out.find("IHDR");
    // The null test comes first: once IHDR was found the list cannot be empty, so back() is valid.
    if (ihdr == nullptr || ihdr->data.size() != 13 || out.chunks.back().type != "IEND") {
        ADD_FAILURE() << "IHDR or IEND missing";
        return false;
    }
    out.width = be32(ihdr->data.data());
    out.height = be32(ihdr->data.data() + 4);
    out.bitDepth = ihdr->data[8];
    out.colorType = ihdr->data[9];
    if (!readFilterTypes(out, out.filterTypes)) {
        return false;
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0) {
        ADD_FAILURE() << "libpng: " << image.message;
        return false;
    }
    image.format = PNG_FORMAT_BGRA; // little-endian ARGB words
    Bytes buffer(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng: " << image.message;
        png_image_free(&image);
        return false;
    }
    out.pixels.width = image.width;
    out.pixels.height = image.height;
    out.pixels.argb.resize(std::size_t{image.width} * image.height);
    std::memcpy(out.pixels.argb.data(), buffer.data(), buffer.size());
    return true;
}

} // namespace EncoderTests
