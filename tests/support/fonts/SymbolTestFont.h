#pragma once
// A tiny TrueType symbol font for tests: family "Wingdings", style "Regular",
// 1000 units per em, ascender 800, descender -200, one Windows symbol cmap
// ((3, 0), format 4) and no Unicode cmap, like the symbol fonts of Windows.
//
// Each glyph is a filled bar from the baseline up to 700 units, starting 100
// units right of the origin, whose width tells the glyphs apart; every glyph
// advances 700 units. Glyph 0 (.notdef) is empty. The codes are those the
// library's one-character replacements draw, stored where symbol fonts keep
// them: at U+F000 + the 8-bit code.

#include <array>
#include <cstdint>
#include <vector>

namespace TestSupport {

struct SymbolTestGlyph {
    std::uint16_t code; // 8-bit code; the cmap holds it at 0xF000 + code
    int width;          // bar width in font units (left edge at 100)
};

constexpr int kSymbolTestUnitsPerEm = 1000;
constexpr int kSymbolTestBarLeft = 100; // font units right of the origin
constexpr int kSymbolTestBarTop = 700;  // font units above the baseline
constexpr int kSymbolTestAdvance = 700; // font units, every glyph
constexpr std::array<SymbolTestGlyph, 5> kSymbolTestGlyphs = {{
    {0x6C, 50},  // black circle
    {0x6E, 100}, // black square
    {0x75, 200}, // black diamond
    {0xAB, 300}, // black star
    {0xFC, 400}, // heavy check mark
}};

// The font file's bytes.
std::vector<std::uint8_t> symbolTestFont();

} // namespace TestSupport
