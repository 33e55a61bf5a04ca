// Code unit → glyph index.

#include "text/CmapLookup.h"

namespace Gdiplus::detail {

std::uint32_t glyphForCodeUnit(std::uint16_t unit, CmapKind kind,
                               const std::function<std::uint32_t(std::uint32_t)>& glyphOfCode) {
    switch (kind) {
    case CmapKind::None:
        return 0;
    case CmapKind::Unicode:
        return glyphOfCode(unit);
    case CmapKind::Symbol:
        if (unit >= 0x20 && unit <= 0xFF) {
            // Some symbol fonts store the 8-bit codes themselves; try them second.
            const std::uint32_t shifted = glyphOfCode(0xF000u + unit);
            return shifted != 0 ? shifted : glyphOfCode(unit);
        }
        return glyphOfCode(unit);
    }
    return 0;
}

} // namespace Gdiplus::detail
