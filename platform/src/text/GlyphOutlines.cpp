// Glyph outlines through Cairo's FreeType font backend.

#include "text/GlyphOutlines.h"

#include <algorithm>
#include <cstdlib>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace Gdiplus::detail {
namespace {

class FaceLock {
public:
    explicit FaceLock(cairo_scaled_font_t* font)
        : font_(font), face_(cairo_ft_scaled_font_lock_face(font)) {}
    FaceLock(const FaceLock&) = delete;
    FaceLock& operator=(const FaceLock&) = delete;
    ~FaceLock() {
        if (face_ != nullptr) {
            cairo_ft_scaled_font_unlock_face(font_);
        }
    }
    FT_Face face() const { return face_; }

private:
    cairo_scaled_font_t* font_;
    FT_Face face_;
};

} // namespace

GlyphOutlines::GlyphOutlines(cairo_font_face_t* face, const cairo_matrix_t& fontMatrix,
                             const cairo_matrix_t& linear, const TextRasterMode& mode)
    // An unbounded recording surface: Cairo drops glyphs that fall outside
    // its target's extents when it builds glyph paths, so a small image
    // surface would lose every glyph far from the origin.
    : surface_(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr)),
      cr_(cairo_create(surface_.get())), linear_(linear) {
    // The antialias option picks FreeType's hinting target (mono or grey);
    // the outline itself is filled later with the Graphics' context. Without
    // options (no memory) Cairo's defaults apply.
    if (const FontOptionsPtr options = fontOptions(mode)) {
        cairo_set_font_options(cr_.get(), options.get());
    }
    cairo_set_font_face(cr_.get(), face);
    cairo_set_font_matrix(cr_.get(), &fontMatrix);
    cairo_set_matrix(cr_.get(), &linear_);
}

bool GlyphOutlines::ok() const {
    return cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS &&
           cairo_scaled_font_status(cairo_get_scaled_font(cr_.get())) == CAIRO_STATUS_SUCCESS;
}

bool GlyphOutlines::advancesOf(const std::vector<unsigned long>& glyphs,
                               std::vector<double>& advances) {
    const FaceLock lock(cairo_get_scaled_font(cr_.get()));
    const FT_Face face = lock.face();
    if (face == nullptr || face->units_per_EM == 0) {
        return false;
    }
    advances.resize(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, static_cast<FT_UInt>(glyphs[i]), FT_LOAD_NO_SCALE, &advance) !=
            0) {
            advance = 0;
        }
        advances[i] = static_cast<double>(advance) / face->units_per_EM;
    }
    return true;
}

double GlyphOutlines::reachInEms() {
    const FaceLock lock(cairo_get_scaled_font(cr_.get()));
    const FT_Face face = lock.face();
    if (face == nullptr || face->units_per_EM == 0 || !FT_IS_SCALABLE(face)) {
        return 0.0;
    }
    const FT_BBox& b = face->bbox;
    const FT_Pos reach =
        std::max({std::labs(b.xMin), std::labs(b.xMax), std::labs(b.yMin), std::labs(b.yMax)});
    return static_cast<double>(reach) / face->units_per_EM;
}

void GlyphOutlines::add(unsigned long glyph, double x, double y) {
    cairo_matrix_t m = linear_;
    m.x0 = x;
    m.y0 = y;
    cairo_set_matrix(cr_.get(), &m);
    cairo_glyph_t g{glyph, 0.0, 0.0};
    cairo_glyph_path(cr_.get(), &g, 1);
}

CairoPathPtr GlyphOutlines::takePath() {
    if (!ok()) {
        return nullptr;
    }
    cairo_identity_matrix(cr_.get());
    CairoPathPtr path(cairo_copy_path(cr_.get()));
    if (path == nullptr || path->status != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    cairo_new_path(cr_.get());
    return path;
}

} // namespace Gdiplus::detail
