#include "TinyFont.h"

#include "support/fonts/SfntWriter.h"

#include <algorithm>
#include <string>
#include <utility>

namespace FontsTests {

namespace {

using Table = TestSupport::SfntTable;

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

} // namespace

std::vector<std::uint8_t> tinyTrueTypeFont(std::uint16_t platformId, std::uint16_t encodingId,
                                           std::uint16_t code) {
    const Table glyphs = glyf();
    // Sorted by tag, as the table directory wants them.
    return TestSupport::sfntFile({
        {"cmap", cmap(platformId, encodingId, code)},
        {"glyf", glyphs},
        {"head", head()},
        {"hhea", hhea()},
        {"hmtx", hmtx()},
        {"loca", loca(glyphs.bytes.size())},
        {"maxp", maxp()},
    });
}

} // namespace FontsTests
