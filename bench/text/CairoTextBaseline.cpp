/*
 * The constructor does the setup once: the surface, a face opened from the page's font file, the
 * font options and one glyph array per line. draw() only paints these onto the same surface, so it
 * can be repeated in a timed loop without laying out text again. The page is held by reference and
 * has to outlive the object.
 */
#include "CairoTextBaseline.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <stdexcept>

namespace TextBench {

CairoTextBaseline::CairoTextBaseline(const TextPage& page) : page_(page) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.widthPixels, page.heightPixels);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(page.fontFile.c_str()));
    // Face 0 of the file is also the one TextPage.cpp opens with FreeType; glyph indices hold only
    // within one face.
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    face_ = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    options_ = cairo_font_options_create();
    cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_ON);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("Cairo cannot make the baseline page");
    }
    // page.glyphs is one flat run, so next carries on across lines: with 80 characters a line, the
    // second line starts at glyphs[80].
    std::size_t next = 0;
    for (const std::u16string& line : page.lines) {
        std::vector<cairo_glyph_t> glyphs;
        for (std::size_t k = 0; k < line.size(); ++k, ++next) {
            const GlyphAt& g = page.glyphs[next];
            glyphs.push_back({g.index, std::round(g.x), std::round(g.y)});
        }
        lines_.push_back(std::move(glyphs));
    }
}

CairoTextBaseline::~CairoTextBaseline() {
    cairo_font_options_destroy(options_);
    cairo_font_face_destroy(face_);
    cairo_surface_destroy(surface_);
}

void CairoTextBaseline::draw() {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, static_cast<double>(page_.emPixels));
    cairo_set_font_options(cr, options_);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    for (const std::vector<cairo_glyph_t>& line : lines_) {
        cairo_show_glyphs(cr, line.data(), static_cast<int>(line.size()));
    }
    cairo_destroy(cr);
    // Completes pending drawing, so that callers may read the pixels of surface() directly.
    cairo_surface_flush(surface_);
}

} // namespace TextBench
