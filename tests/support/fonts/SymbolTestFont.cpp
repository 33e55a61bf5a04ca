// The bytes of the symbol test font: a table directory and the seven tables
// FreeType and fontconfig need for a TrueType face with a family name.

#include "SymbolTestFont.h"

#include "SfntWriter.h"

#include <string>
#include <utility>

namespace TestSupport {
namespace {

constexpr std::uint16_t kGlyphCount = kSymbolTestGlyphs.size() + 1; // with .notdef

using Table = TestSupport::SfntTable;

int widestBar() {
    int w = 0;
    for (const SymbolTestGlyph& g : kSymbolTestGlyphs) {
        w = g.width > w ? g.width : w;
    }
    return w;
}

Table head() {
    Table t;
    t.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5); // version, revision, adjust, magic
    t.u16(0).u16(kSymbolTestUnitsPerEm);                      // flags, unitsPerEm
    t.zeros(16);                                              // created, modified
    t.i16(kSymbolTestBarLeft).i16(0);                         // font box
    t.i16(kSymbolTestBarLeft + widestBar()).i16(kSymbolTestBarTop);
    t.u16(0).u16(8).i16(2); // macStyle, lowestRecPPEM, direction
    t.i16(1).i16(0);        // long loca, glyph data format
    return t;
}

Table hhea() {
    Table t;
    t.u32(0x00010000).i16(800).i16(-200).i16(0); // version, ascender, descender, line gap
    t.u16(kSymbolTestAdvance).i16(0).i16(0);     // max advance, min lsb, min rsb
    t.i16(kSymbolTestBarLeft + widestBar());     // max extent
    t.i16(1).i16(0).i16(0).zeros(8);             // caret slope rise, run, offset; reserved
    t.i16(0).u16(kGlyphCount);                   // metric data format, number of hMetrics
    return t;
}

Table maxp() {
    Table t;
    t.u32(0x00010000).u16(kGlyphCount);   // version 1.0, glyph count
    t.u16(4).u16(1).u16(0).u16(0).u16(2); // points, contours, composite points/contours, zones
    t.zeros(18);                          // twilight points .. component depth
    return t;
}

Table hmtx() {
    Table t;
    t.u16(kSymbolTestAdvance).i16(0); // .notdef
    for (std::size_t i = 0; i < kSymbolTestGlyphs.size(); ++i) {
        t.u16(kSymbolTestAdvance).i16(kSymbolTestBarLeft);
    }
    return t;
}

// A bar: one contour of four on-curve points, coordinates as deltas.
Table bar(int width) {
    const int l = kSymbolTestBarLeft;
    const int r = l + width;
    const int top = kSymbolTestBarTop;
    Table t;
    t.i16(1).i16(l).i16(0).i16(r).i16(top); // contours, box
    t.u16(3).u16(0);                        // last point of the contour, no instructions
    for (int i = 0; i < 4; ++i) {
        t.bytes.push_back(0x01); // on curve, 16-bit x and y deltas
    }
    t.i16(l).i16(width).i16(0).i16(-width);
    t.i16(0).i16(0).i16(top).i16(0);
    return t;
}

// glyf and loca together: .notdef empty, then one bar per glyph.
std::pair<Table, Table> glyfAndLoca() {
    Table glyf;
    Table loca;
    loca.u32(0).u32(0); // .notdef has no outline
    for (const SymbolTestGlyph& g : kSymbolTestGlyphs) {
        glyf.append(bar(g.width));
        loca.u32(static_cast<std::uint32_t>(glyf.bytes.size()));
    }
    return {glyf, loca};
}

// Format 4 under (3, 0): one segment per glyph, then the closing 0xFFFF.
Table cmap() {
    const auto segments = static_cast<std::uint16_t>(kSymbolTestGlyphs.size() + 1);
    std::uint16_t searchRange = 2;
    std::uint16_t selector = 0;
    while (searchRange * 2 <= segments * 2) {
        searchRange = static_cast<std::uint16_t>(searchRange * 2);
        ++selector;
    }
    Table sub;
    sub.u16(4).u16(16 + 8u * segments).u16(0); // format, length, language
    sub.u16(2u * segments).u16(searchRange).u16(selector).u16(2u * segments - searchRange);
    for (const SymbolTestGlyph& g : kSymbolTestGlyphs) {
        sub.u16(0xF000u + g.code); // end codes
    }
    sub.u16(0xFFFF).u16(0); // last end code, pad
    for (const SymbolTestGlyph& g : kSymbolTestGlyphs) {
        sub.u16(0xF000u + g.code); // start codes
    }
    sub.u16(0xFFFF);
    std::uint32_t glyph = 1;
    for (const SymbolTestGlyph& g : kSymbolTestGlyphs) {
        sub.u16((glyph++ - (0xF000u + g.code)) & 0xFFFF); // deltas
    }
    sub.u16(1);
    sub.zeros(2u * segments); // no range offsets
    Table t;
    t.u16(0).u16(1).u16(3).u16(0).u32(12); // version, one subtable: Windows symbol
    return t.append(sub);
}

// Family, subfamily, full name and PostScript name, Windows Unicode English.
Table name() {
    const std::pair<int, std::string> names[] = {
        {1, "Wingdings"}, {2, "Regular"}, {4, "Wingdings"}, {6, "Wingdings"}};
    const auto count = static_cast<std::uint16_t>(std::size(names));
    Table strings;
    Table t;
    t.u16(0).u16(count).u16(6u + 12u * count); // format, count, string offset
    for (const auto& [id, text] : names) {
        const auto offset = static_cast<std::uint32_t>(strings.bytes.size());
        for (const char c : text) {
            strings.u16(static_cast<std::uint8_t>(c)); // UTF-16BE of ASCII
        }
        const auto length = static_cast<std::uint32_t>(strings.bytes.size()) - offset;
        t.u16(3).u16(1).u16(0x409).u16(static_cast<std::uint32_t>(id)).u16(length).u16(offset);
    }
    return t.append(strings);
}

} // namespace

std::vector<std::uint8_t> symbolTestFont() {
    auto [glyf, loca] = glyfAndLoca();
    // Sorted by tag, as the table directory wants them.
    return sfntFile({
        {"cmap", cmap()},
        {"glyf", glyf},
        {"head", head()},
        {"hhea", hhea()},
        {"hmtx", hmtx()},
        {"loca", loca},
        {"maxp", maxp()},
        {"name", name()},
    });
}

} // namespace TestSupport
