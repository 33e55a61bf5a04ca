#pragma once
// The page's glyphs shown straight with Cairo: cairo_show_glyphs with a
// cairo-ft face of the same font file, at the same positions and em size, on
// a 24-bit image surface, grey anti-aliased with full hinting and hinted
// metrics (what the library's default text rendering asks of FreeType), each
// origin on a whole pixel as the library puts them for hinted text.

#include "TextPage.h"

#include <cairo.h>

namespace TextBench {

class CairoTextBaseline {
public:
    explicit CairoTextBaseline(const TextPage& page);
    ~CairoTextBaseline();
    CairoTextBaseline(const CairoTextBaseline&) = delete;
    CairoTextBaseline& operator=(const CairoTextBaseline&) = delete;

    // Clears the page to white and shows every line in black.
    void draw();
    cairo_surface_t* surface() const { return surface_; }

private:
    const TextPage& page_;
    cairo_surface_t* surface_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
    cairo_font_options_t* options_ = nullptr;
    std::vector<std::vector<cairo_glyph_t>> lines_;
};

} // namespace TextBench
