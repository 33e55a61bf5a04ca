#pragma once
// What a font program's layout asks its face again and again, remembered per
// program: the glyph and design advance of each character, and the kerning of
// pairs of low glyph indices (the letters of most fonts). A FreeType lookup
// costs tens of nanoseconds per glyph; a page of body text asks the same few
// dozen characters thousands of times.
//
// The questions are inline and cheap; the answers are remembered out of
// line. Not thread-safe: the owning program calls it with its face mutex held.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Drawing::detail {

class LayoutCache {
public:
    struct Glyph {
        std::uint32_t index = 0;
        double advance = 0.0; // design units
    };

    // The remembered glyph of codePoint; nullptr when not known yet.
    const Glyph* knownGlyph(char32_t codePoint) const {
        if (codePoint >= kPlaneSize) {
            return nullptr;
        }
        const Page* page = pages[codePoint >> kPageBits].get();
        if (page == nullptr) {
            return nullptr;
        }
        const Glyph& known = (*page)[codePoint & (kPageSize - 1)];
        return known.index != kUnknownGlyph ? &known : nullptr;
    }
    // Code points beyond the 16-bit range are not remembered.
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
    // Characters of the Basic Multilingual Plane are kept, in pages of 256
    // allocated as text uses them.
    static constexpr std::uint32_t kPageBits = 8;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;
    static constexpr std::uint32_t kPlaneSize = 0x10000;
    static constexpr std::uint32_t kUnknownGlyph = 0xFFFFFFFFu; // no font has 2^32 glyphs
    // 128² pairs of 2 bytes: 32 KiB, small enough to stay in cache.
    static constexpr std::uint32_t kKernedGlyphs = 128;
    static constexpr std::int16_t kUnknownKerning = INT16_MIN;

    using Page = std::array<Glyph, kPageSize>;

    std::array<std::unique_ptr<Page>, kPlaneSize / kPageSize> pages;
    std::vector<std::int16_t> kerning; // kKernedGlyphs² entries once a pair is kept
};

} // namespace Drawing::detail
