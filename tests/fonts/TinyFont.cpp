#include "TinyFont.h"

#include <algorithm>
#include <string>
#include <utility>

namespace FontsTest {

namespace {

// Big-endian writer for sfnt tables.
class Table {
public:
    Table& u16(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Table& i16(int v) { return u16(static_cast<std::uint16_t>(v)); }
    Table& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Table& zeros(std::size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

Table head() {
    Table t;
    t.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5); // version, revision, adjust, magic
    t.u16(0).u16(1000);                                       // flags, unitsPerEm
    t.zeros(16);                                              // created, modified
    t.i16(0).i16(0).i16(500).i16(700);                        // font box
    t.u16(0).u16(8).i16(2);                                   // macStyle, lowestRecPPEM, direction
    t.i16(0).i16(0);                                          // short loca, glyph data format
    return t;
}

Table hhea() {
    Table t;
    t.u32(0x00010000).i16(800).i16(-200).i16(0); // version, ascender, descender, line gap
    t.u16(600).i16(0).i16(0).i16(500);           // max advance, min lsb, min rsb, max extent
    t.i16(1).i16(0).i16(0).zeros(8);             // caret slope rise, run, offset; reserved
    t.i16(0).u16(2);                             // metric data format, number of hMetrics
    return t;
}

Table maxp() {
    Table t;
    t.u32(0x00010000).u16(2);             // version 1.0, two glyphs
    t.u16(4).u16(1).u16(0).u16(0).u16(2); // points, contours, composite points/contours, zones
    t.zeros(18);                          // twilight points .. component depth
    return t;
}

Table hmtx() {
    Table t;
    t.u16(500).i16(0).u16(600).i16(100); // .notdef; the square
    return t;
}

// The square: one contour of four on-curve points, coordinates as deltas.
Table glyf() {
    Table t;
    t.i16(1).i16(100).i16(0).i16(500).i16(700); // contours, box
    t.u16(3).u16(0);                            // last point of the contour, no instructions
    for (int i = 0; i < 4; ++i) {
        t.bytes.push_back(0x01); // on curve, 16-bit x and y deltas
    }
    t.i16(100).i16(400).i16(0).i16(-400);
    t.i16(0).i16(0).i16(700).i16(0);
    return t;
}

Table loca(std::size_t glyfLength) {
    Table t;
    t.u16(0).u16(0).u16(static_cast<std::uint32_t>(glyfLength / 2)); // short offsets, halved
    return t;
}

Table cmap(std::uint16_t platformId, std::uint16_t encodingId, std::uint16_t code) {
    Table t;
    t.u16(0).u16(1).u16(platformId).u16(encodingId).u32(12);
    // Format 4 with two segments: code alone to glyph 1, and the closing 0xFFFF.
    t.u16(4).u16(32).u16(0);            // format, length, language
    t.u16(4).u16(4).u16(1).u16(0);      // 2 * segments, search range, selector, range shift
    t.u16(code).u16(0xFFFF).u16(0);     // end codes, pad
    t.u16(code).u16(0xFFFF);            // start codes
    t.u16((1u - code) & 0xFFFF).u16(1); // deltas
    t.u16(0).u16(0);                    // no range offsets
    return t;
}

std::uint32_t checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < bytes.size() ? bytes[i + k] : 0u);
        }
        sum += word;
    }
    return sum;
}

} // namespace

std::vector<std::uint8_t> tinyTrueTypeFont(std::uint16_t platformId, std::uint16_t encodingId,
                                           std::uint16_t code) {
    const Table glyphs = glyf();
    // Sorted by tag, as the table directory wants them.
    std::vector<std::pair<std::string, Table>> tables = {
        {"cmap", cmap(platformId, encodingId, code)},
        {"glyf", glyphs},
        {"head", head()},
        {"hhea", hhea()},
        {"hmtx", hmtx()},
        {"loca", loca(glyphs.bytes.size())},
        {"maxp", maxp()},
    };
    Table font;
    const auto count = static_cast<std::uint32_t>(tables.size());
    font.u32(0x00010000).u16(count).u16(64).u16(2).u16(count * 16 - 64);
    std::uint32_t offset = 12 + 16 * count;
    for (const auto& [tag, table] : tables) {
        for (const char c : tag) {
            font.bytes.push_back(static_cast<std::uint8_t>(c));
        }
        const auto length = static_cast<std::uint32_t>(table.bytes.size());
        font.u32(checksum(table.bytes)).u32(offset).u32(length);
        offset += (length + 3) & ~3u;
    }
    for (const auto& entry : tables) {
        const std::vector<std::uint8_t>& bytes = entry.second.bytes;
        font.bytes.insert(font.bytes.end(), bytes.begin(), bytes.end());
        font.zeros((4 - bytes.size() % 4) % 4);
    }
    return font.bytes;
}

} // namespace FontsTest
