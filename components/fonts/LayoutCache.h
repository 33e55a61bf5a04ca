#pragma once
// What a font program's layout asks its face again and again, remembered per
// program: the glyph and design advance of each character, and the kerning of
// pairs of low glyph indices (the letters of most fonts). A FreeType lookup
// costs tens of nanoseconds per glyph; a page of body text asks the same few
// dozen characters thousands of times.
//
// The questions are inline and cheap; the answers are remembered out of
// line. Not thread-safe: the owning program calls it with its face mutex held.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drawing::detail {

class LayoutCache {
public:
    struct Glyph {
        std::uint32_t index = 0;
        double advance = 0.0; // design units
    };

    // The remembered glyph of codePoint; nullptr when not known yet. Valid
    // until the next rememberGlyph.
    const Glyph* knownGlyph(char32_t codePoint) const {
        if (glyphs.empty()) {
            return nullptr;
        }
        const std::size_t mask = glyphs.size() - 1;
        for (std::size_t i = slotOf(codePoint, mask);; i = (i + 1) & mask) {
            const Slot& slot = glyphs[i];
            if (slot.codePoint == codePoint) {
                return &slot.glyph;
            }
            if (slot.codePoint == kNoCodePoint) {
                return nullptr;
            }
        }
    }
    void rememberGlyph(char32_t codePoint, const Glyph& glyph);

    // The remembered kerning of a pair in design units; false when not known.
    bool knownKerning(std::uint32_t left, std::uint32_t right, double& units) const {
        if (left >= kKernedGlyphs || right >= kKernedGlyphs || kerning.empty()) {
            return false;
        }
        const std::int16_t known = kerning[left * kKernedGlyphs + right];
        units = static_cast<double>(known);
        return known != kUnknownKerning;
    }
    // Pairs with a glyph of kKernedGlyphs or above are not remembered.
    void rememberKerning(std::uint32_t left, std::uint32_t right, double units);

private:
    // Characters are kept in an open-addressed table that grows with the
    // characters text uses, at most half full: a Latin page's hundred
    // characters take a few kilobytes, and a CJK document's characters,
    // scattered over the plane, no more each. (Pages of 256 characters
    // allocated as text used them held about 1.3 KB per character there.)
    struct Slot {
        char32_t codePoint;
        Glyph glyph;
    };
    static constexpr char32_t kNoCodePoint = 0xFFFFFFFFu; // beyond Unicode
    static constexpr std::size_t kFirstSlots = 64;

    static std::size_t slotOf(char32_t codePoint, std::size_t mask) {
        // Fibonacci hashing spreads runs of neighbouring code points.
        return static_cast<std::size_t>(
                   (static_cast<std::uint64_t>(codePoint) * 0x9E3779B97F4A7C15ull) >> 32) &
               mask;
    }
    void grow();

    // 128² pairs of 2 bytes: 32 KiB, small enough to stay in cache.
    static constexpr std::uint32_t kKernedGlyphs = 128;
    static constexpr std::int16_t kUnknownKerning = INT16_MIN;

    std::vector<Slot> glyphs; // a power of two in size, or empty
    std::size_t glyphCount = 0;
    std::vector<std::int16_t> kerning; // kKernedGlyphs² entries once a pair is kept
};

} // namespace Drawing::detail
