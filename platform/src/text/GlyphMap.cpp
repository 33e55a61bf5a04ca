// Code units to glyphs through Cairo's FreeType face.

#include "text/GlyphMap.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace Gdiplus::detail {
namespace {

// The face of a scaled font, locked for FreeType calls, and its cmap
// selection put back afterwards (Cairo shares the face with other users).
class LockedFace {
public:
    // Members initialise in declaration order, so face_ is already locked when previous_ reads its
    // charmap.
    explicit LockedFace(cairo_scaled_font_t* font)
        : font_(font), face_(cairo_ft_scaled_font_lock_face(font)),
          previous_(face_ != nullptr ? face_->charmap : nullptr) {}
    LockedFace(const LockedFace&) = delete;
    LockedFace& operator=(const LockedFace&) = delete;
    ~LockedFace() {
        // A null face means the lock failed, and then Cairo holds nothing to unlock.
        if (face_ == nullptr) {
            return;
        }
        // The selection goes back while the lock is still held. previous_ is null when the face
        // had no cmap selected, which leaves nothing to restore.
        if (previous_ != nullptr) {
            FT_Set_Charmap(face_, previous_);
        }
        cairo_ft_scaled_font_unlock_face(font_);
    }
    FT_Face face() const { return face_; }

    // Selects the cmap lookups use: Unicode, else a Windows symbol map.
    CmapKind selectCmap() {
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) == 0) {
            return CmapKind::Unicode;
        }
        if (FT_Select_Charmap(face_, FT_ENCODING_MS_SYMBOL) == 0) {
            return CmapKind::Symbol;
        }
        return CmapKind::None;
    }

private:
    cairo_scaled_font_t* font_;
    FT_Face face_;
    FT_CharMap previous_;
};

} // namespace

GlyphMap::GlyphMap(cairo_font_face_t* face) : face_(face) {
    // 0 is a valid answer (.notdef), so empty slots need a marker of their own.
    direct_.fill(kUnknown);
}

GlyphMap::~GlyphMap() = default;

bool GlyphMap::load() {
    if (loaded_) {
        return usable_;
    }
    // Set before the work, so a failure is remembered too: later calls return the false still in
    // usable_ without trying again.
    loaded_ = true;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    const FontOptionsPtr options(cairo_font_options_create());
    // Glyph indices do not depend on size or transform, so identity matrices will do.
    scaled_.reset(cairo_scaled_font_create(face_, &identity, &identity, options.get()));
    if (cairo_scaled_font_status(scaled_.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    LockedFace locked(scaled_.get());
    const FT_Face face = locked.face();
    if (face == nullptr || face->num_glyphs <= 0 || face->units_per_EM == 0) {
        return false;
    }
    glyphCount_ = static_cast<unsigned long>(face->num_glyphs);
    // The destructor of locked undoes this selection on return, which is why lookUp selects again
    // and compares with kind_. Finding no cmap does not make the load fail, since map can still
    // pass units through as indices.
    kind_ = locked.selectCmap();
    usable_ = true;
    return true;
}

std::uint32_t GlyphMap::lookUp(std::uint16_t unit) {
    // Units below 256 skip this search because map has already checked direct_ for them.
    if (unit >= kDirectUnits) {
        if (const auto it = others_.find(unit); it != others_.end()) {
            return it->second;
        }
    }
    LockedFace locked(scaled_.get());
    std::uint32_t glyph = 0;
    if (locked.face() != nullptr && locked.selectCmap() == kind_) {
        const FT_Face face = locked.face();
        glyph = glyphForCodeUnit(unit, kind_, [face](std::uint32_t code) {
            return static_cast<std::uint32_t>(FT_Get_Char_Index(face, code));
        });
    }
    if (glyph >= glyphCount_) {
        glyph = 0;
    }
    // A 0 is stored like any other result, so a character the face lacks costs one locked lookup,
    // not one per call.
    if (unit < kDirectUnits) {
        direct_[unit] = glyph;
    } else {
        others_.emplace(unit, glyph);
    }
    return glyph;
}

bool GlyphMap::map(const std::uint16_t* units, std::size_t count, bool cmapLookup,
                   std::vector<unsigned long>& glyphs) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!load()) {
        return false;
    }
    glyphs.resize(count);
    if (!cmapLookup) {
        for (std::size_t i = 0; i < count; ++i) {
            // With 200 glyphs, unit 199 stays 199 and unit 200 becomes 0.
            glyphs[i] = units[i] < glyphCount_ ? units[i] : 0;
        }
        return true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t unit = units[i];
        // Units from 256 up read as kUnknown here and go to lookUp, which tries others_ before
        // locking the face.
        const std::uint32_t known = unit < kDirectUnits ? direct_[unit] : kUnknown;
        glyphs[i] = known != kUnknown ? known : lookUp(unit);
    }
    return true;
}

} // namespace Gdiplus::detail
