#pragma once
// What a font program's layout asks its face again and again, remembered per
// program: the glyph and design advance of each character, and the kerning of
// pairs of low glyph indices (the letters of most scripts' fonts). A FreeType
// lookup costs tens of nanoseconds per glyph; a page of body text asks the
// same few dozen characters thousands of times.
//
// Not thread-safe: the owning program calls it with its face mutex held.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Drawing::Detail {

class LayoutCache {
public:
    struct Glyph {
        std::uint32_t index = 0;
        double advance = 0.0; // design units
    };

    // The glyph of codePoint, from lookUp(codePoint) the first time.
    template <class LookUp> Glyph glyphOf(char32_t codePoint, LookUp&& lookUp) {
        if (codePoint >= kPlaneSize) {
            return lookUp(codePoint);
        }
        if (const Page* page = pages[codePoint >> kPageBits].get(); page != nullptr) {
            const Glyph& known = (*page)[codePoint & (kPageSize - 1)];
            if (known.index != kUnknownGlyph) {
                return known;
            }
        }
        Glyph& slot = glyphSlot(codePoint);
        slot = lookUp(codePoint);
        return slot;
    }

    // The kerning of a pair in design units, from lookUp(left, right) the
    // first time for pairs of glyphs below kKernedGlyphs, every time for others.
    template <class LookUp>
    double kerningOf(std::uint32_t left, std::uint32_t right, LookUp&& lookUp) {
        if (left >= kKernedGlyphs || right >= kKernedGlyphs) {
            return lookUp(left, right);
        }
        if (kerning.empty()) {
            kerning.assign(static_cast<std::size_t>(kKernedGlyphs) * kKernedGlyphs,
                           kUnknownKerning);
        }
        std::int16_t& slot = kerning[left * kKernedGlyphs + right];
        if (slot == kUnknownKerning) {
            slot = clampKerning(lookUp(left, right));
        }
        return static_cast<double>(slot);
    }

private:
    // Characters of the Basic Multilingual Plane are kept, in pages of 256
    // allocated as text uses them; others are looked up every time.
    static constexpr std::uint32_t kPageBits = 8;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;
    static constexpr std::uint32_t kPlaneSize = 0x10000;
    static constexpr std::uint32_t kUnknownGlyph = 0xFFFFFFFFu; // no font has 2^32 glyphs
    static constexpr std::uint32_t kKernedGlyphs = 128;         // 32 KiB of pairs: stays in cache
    static constexpr std::int16_t kUnknownKerning = INT16_MIN;

    using Page = std::array<Glyph, kPageSize>;

    // The slot of a code point below kPlaneSize, its page made on first use.
    Glyph& glyphSlot(char32_t codePoint);
    static std::int16_t clampKerning(double units);

    std::array<std::unique_ptr<Page>, kPlaneSize / kPageSize> pages;
    std::vector<std::int16_t> kerning; // kKernedGlyphs² entries once a pair is asked
};

} // namespace Drawing::Detail
