#pragma once
// Glyph outlines of one driver string in Cairo device coordinates, built on a
// private scratch context so that a font Cairo cannot load leaves the
// Graphics' own context untouched (Cairo errors are sticky on a context).

#include "core/CairoPtr.h"
#include "text/TextRasterMode.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace Gdiplus::detail {

class GlyphOutlines {
public:
    // fontMatrix: glyph space (one em) → glyph-local user space (world units
    // about the glyph's origin, before the per-glyph matrix). linear: that
    // space → Cairo device space without translation, the same for every glyph.
    GlyphOutlines(cairo_font_face_t* face, const cairo_matrix_t& fontMatrix,
                  const cairo_matrix_t& linear, const TextRasterMode& mode);
    GlyphOutlines(const GlyphOutlines&) = delete;
    GlyphOutlines& operator=(const GlyphOutlines&) = delete;

    // False when Cairo cannot make this font at this size.
    bool ok() const;

    // Each glyph's design advance in ems; false when the face cannot be read.
    bool advancesOf(const std::vector<unsigned long>& glyphs, std::vector<double>& advances);
    // How far (ems) any glyph of the face reaches from its origin along
    // either axis, from the face's bounding box; 0 when the face does not say.
    double reachInEms();
    // Adds glyph's outline with its origin at the device point (x, y).
    void add(unsigned long glyph, double x, double y);

    // The outlines added so far, in device coordinates; NULL on a Cairo failure.
    CairoPathPtr takePath();

private:
    SurfacePtr surface_;
    CairoPtr cr_;
    cairo_matrix_t linear_;
};

} // namespace Gdiplus::detail
