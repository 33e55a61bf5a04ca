#include "LayoutCache.h"

#include <algorithm>
#include <cmath>

namespace Drawing::detail {

void LayoutCache::rememberGlyph(char32_t codePoint, const Glyph& glyph) {
    if (codePoint >= kPlaneSize || glyph.index == kUnknownGlyph) {
        return;
    }
    std::unique_ptr<Page>& page = pages[codePoint >> kPageBits];
    if (page == nullptr) {
        page = std::make_unique<Page>();
        page->fill(Glyph{kUnknownGlyph, 0.0});
    }
    (*page)[codePoint & (kPageSize - 1)] = glyph;
}

void LayoutCache::rememberKerning(std::uint32_t left, std::uint32_t right, double units) {
    if (left >= kKernedGlyphs || right >= kKernedGlyphs) {
        return;
    }
    if (kerning.empty()) {
        kerning.assign(static_cast<std::size_t>(kKernedGlyphs) * kKernedGlyphs, kUnknownKerning);
    }
    // Kerning beyond ±32767 design units is no font's real value; it is kept
    // at the ends of the range, which leaves INT16_MIN free for "not known".
    const double kept =
        std::isfinite(units) ? std::clamp(std::round(units), -32767.0, 32767.0) : 0.0;
    kerning[left * kKernedGlyphs + right] = static_cast<std::int16_t>(kept);
}

} // namespace Drawing::detail
