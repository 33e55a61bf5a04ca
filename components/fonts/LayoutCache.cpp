#include "LayoutCache.h"

#include <algorithm>
#include <cmath>

namespace Drawing::Detail {

LayoutCache::Glyph& LayoutCache::glyphSlot(char32_t codePoint) {
    std::unique_ptr<Page>& page = pages[codePoint >> kPageBits];
    if (page == nullptr) {
        page = std::make_unique<Page>();
        page->fill(Glyph{kUnknownGlyph, 0.0});
    }
    return (*page)[codePoint & (kPageSize - 1)];
}

// Kerning beyond ±32767 design units is no font's real value; it is kept at
// the ends of the range, which leaves INT16_MIN free to mean "not asked yet".
std::int16_t LayoutCache::clampKerning(double units) {
    if (!std::isfinite(units)) {
        return 0;
    }
    return static_cast<std::int16_t>(std::clamp(std::round(units), -32767.0, 32767.0));
}

} // namespace Drawing::Detail
