/*
 * Fills the tables that the header's inline lookups read. Glyphs go into a hash table with linear
 * probing, which is enlarged before an insertion could pass half full; kerning goes into a square
 * table of 16-bit values, allocated when the first pair is kept.
 */
#include "LayoutCache.h"

#include <algorithm>
#include <cmath>

namespace Drawing::detail {

void LayoutCache::rememberGlyph(char32_t codePoint, const Glyph& glyph) {
    // This value marks a free slot, so it cannot also be a key.
    if (codePoint == kNoCodePoint) {
        return;
    }
    // With 64 slots, the 33rd character gives 66 > 64 and doubles the table. The free slots that
    // remain are what ends the probing loops.
    if (2 * (glyphCount + 1) > glyphs.size()) {
        grow();
    }
    const std::size_t mask = glyphs.size() - 1;
    for (std::size_t i = slotOf(codePoint, mask);; i = (i + 1) & mask) {
        Slot& slot = glyphs[i];
        if (slot.codePoint == codePoint) {
            slot.glyph = glyph;
            return;
        }
        if (slot.codePoint == kNoCodePoint) {
            slot = Slot{codePoint, glyph};
            ++glyphCount;
            return;
        }
    }
}

void LayoutCache::grow() {
    std::vector<Slot> old(std::max(kFirstSlots, 2 * glyphs.size()), Slot{kNoCodePoint, Glyph{}});
    old.swap(glyphs);
    const std::size_t mask = glyphs.size() - 1;
    for (const Slot& kept : old) {
        if (kept.codePoint == kNoCodePoint) {
            continue;
        }
        std::size_t i = slotOf(kept.codePoint, mask);
        // Kept keys are distinct, so only a free slot is sought.
        while (glyphs[i].codePoint != kNoCodePoint) {
            i = (i + 1) & mask;
        }
        glyphs[i] = kept;
    }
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
