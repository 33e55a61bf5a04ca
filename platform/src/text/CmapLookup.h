#pragma once
// Character codes of a driver string looked up through a face's cmap.
// Symbol fonts (a (3,0) cmap, Wingdings and the like) keep their characters at
// U+F020–U+F0FF; a code unit 0x20–0xFF is looked up there, as GDI does, so
// that text written in the font's 8-bit codes draws its symbols.

#include <cstdint>
#include <functional>

namespace Gdiplus::detail {

enum class CmapKind {
    Unicode, // a Unicode cmap is selected
    Symbol,  // only a Microsoft symbol cmap exists, and it is selected
    None,    // no usable cmap: every code draws .notdef
};

// Glyph index for one UTF-16 code unit; 0 (.notdef) when the font lacks it.
// glyphOfCode answers the glyph of a code in the selected cmap (0 for none).
// No shaping and no fallback: a surrogate is looked up as the code it is.
std::uint32_t glyphForCodeUnit(std::uint16_t unit, CmapKind kind,
                               const std::function<std::uint32_t(std::uint32_t)>& glyphOfCode);

} // namespace Gdiplus::detail
