/*
 * Parses a BMP held in memory and looks up single pixels in the result. The parser takes the fixed
 * 54 bytes of headers, then the colour table, then a copy of the pixel rows, and checks the size
 * before each step; a failed check is reported to the running test and returns false. Pixel lookup
 * relies on the stride, height and table set there, so it needs a successful parse first. The
 * table is appended to, so each parse needs a fresh BmpFile.
 */
#include "FormatReaders.h"

#include <gtest/gtest.h>

namespace EncoderTests {
namespace {

std::uint16_t le16(const BYTE* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened before its shift, so that a top byte of 0x80 or more does not overflow a
// signed int.
std::uint32_t le32(const BYTE* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

} // namespace

ARGB BmpFile::at(UINT x, UINT y) const {
    // Bottom-up: the first stored row is the bottom one.
    const UINT storedRow = static_cast<UINT>(height) - 1 - y;
    const BYTE* row = pixelData.data() + std::size_t{storedRow} * stride;
    switch (bitCount) {
    case 32:
        return le32(row + 4 * std::size_t{x});
    case 24: {
        const BYTE* p = row + 3 * std::size_t{x};
        return 0xFF000000u | ARGB{p[2]} << 16 | ARGB{p[1]} << 8 | p[0];
    }
    default: {
        // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is byte 1 shifted right by
        // 5; at 4 bits, x = 3 is the low half of byte 1.
        const unsigned index = bitCount == 1   ? (row[x >> 3] >> (7u - (x & 7u))) & 1u
                               : bitCount == 4 ? (row[x >> 1] >> ((x & 1u) != 0 ? 0u : 4u)) & 0xFu
                                               : row[x];
        // An index beyond the table throws instead of reading past it. The fourth table byte is
        // masked out and the colour made opaque.
        return 0xFF000000u | (colorTable.at(index) & 0x00FFFFFFu);
    }
    }
}

bool readBmp(const BYTE* data, std::size_t size, BmpFile& out) {
    if (size < 54) {
        ADD_FAILURE() << "too short for BMP";
        return false;
    }
    out.type = le16(data);
    out.fileSize = le32(data + 2);
    out.reserved = le32(data + 6);
    out.offBits = le32(data + 10);
    out.headerSize = le32(data + 14);
    out.width = static_cast<std::int32_t>(le32(data + 18));
    out.height = static_cast<std::int32_t>(le32(data + 22));
    out.planes = le16(data + 26);
    out.bitCount = le16(data + 28);
    out.compression = le32(data + 30);
    out.sizeImage = le32(data + 34);
    out.xPelsPerMeter = static_cast<std::int32_t>(le32(data + 38));
    out.yPelsPerMeter = static_cast<std::int32_t>(le32(data + 42));
    out.clrUsed = le32(data + 46);
    out.clrImportant = le32(data + 50);
    // A negative height would mean top-down rows, which the bottom-up lookup above cannot read, so
    // it is refused.
    if (out.width <= 0 || out.height <= 0 || out.headerSize != 40) {
        ADD_FAILURE() << "unexpected BMP geometry or header";
        return false;
    }
    const std::size_t tableEnd = 54 + 4 * std::size_t{out.clrUsed};
    if (tableEnd > size) {
        ADD_FAILURE() << "colour table past the end";
        return false;
    }
    for (std::size_t at = 54; at < tableEnd; at += 4) {
        out.colorTable.push_back(le32(data + at));
    }
    // Rounds the row's bits up to whole 32-bit words: 47 pixels at 1 bit give (47 + 31) / 32 = 2
    // words, 8 bytes.
    out.stride = ((static_cast<std::uint32_t>(out.width) * out.bitCount + 31u) / 32u) * 4u;
    const std::size_t pixelBytes = std::size_t{out.stride} * static_cast<std::uint32_t>(out.height);
    if (out.offBits + pixelBytes > size) {
        ADD_FAILURE() << "pixel data past the end";
        return false;
    }
    out.pixelData.assign(data + out.offBits, data + out.offBits + pixelBytes);
    return true;
}

} // namespace EncoderTests
