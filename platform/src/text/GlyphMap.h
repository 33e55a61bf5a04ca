#pragma once
// The glyphs of one face's code units, looked up through its cmap once and
// kept for the face's life: driver strings of body text ask the same few
// dozen characters on every call, and a cmap lookup on a locked, reselected
// FreeType face costs far more than a table read.
//
// Thread-safe: one font may draw on several Graphics at once.

#include "core/CairoPtr.h"
#include "text/CmapLookup.h"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Gdiplus::detail {

class GlyphMap {
public:
    // face is the Cairo face of the DrawnFace that holds this map, and
    // outlives it.
    explicit GlyphMap(cairo_font_face_t* face);
    GlyphMap(const GlyphMap&) = delete;
    GlyphMap& operator=(const GlyphMap&) = delete;
    ~GlyphMap();

    // Glyph indices for the code units: through the cmap when cmapLookup, else
    // the units themselves; indices the face lacks become 0 (.notdef). False
    // when the face cannot be loaded.
    bool map(const std::uint16_t* units, std::size_t count, bool cmapLookup,
             std::vector<unsigned long>& glyphs);

private:
    // Expect mutex_ held. lookUp answers a unit not in direct_ yet.
    bool load();
    std::uint32_t lookUp(std::uint16_t unit);

    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    static constexpr std::size_t kDirectUnits = 256; // Latin-1: most text's units

    std::mutex mutex_;
    cairo_font_face_t* face_; // not owned
    ScaledFontPtr scaled_;    // opens the FreeType face for lookups
    bool loaded_ = false;
    bool usable_ = false;
    unsigned long glyphCount_ = 0;
    CmapKind kind_ = CmapKind::None;
    std::array<std::uint32_t, kDirectUnits> direct_;
    std::unordered_map<std::uint16_t, std::uint32_t> others_;
};

} // namespace Gdiplus::detail
