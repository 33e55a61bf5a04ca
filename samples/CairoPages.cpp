/*
 * Draws sample pages with cairo and writes them as PDF files. Each public function pairs page
 * sizes with drawing functions and passes the list to writeDocument, which runs them in order, one
 * page each, and reports whether cairo succeeded. Within a page the helpers share one context, so
 * color, font, line and fill settings carry over from one step to the next and the order of calls
 * matters. Between pages that state is put back.
 */
#include "CairoPages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace Samples {

namespace {

constexpr double kPi = std::numbers::pi;

// In points (1/72 inch), the unit of a PDF surface. Drawing coordinates start at the top left
// corner and y grows downward.
struct PageSize {
    double width;
    double height;
};

// 210 x 297 mm, rounded to whole points.
constexpr PageSize kA4{595.0, 842.0};
constexpr PageSize kLetterLandscape{792.0, 612.0};
constexpr PageSize kA5{420.0, 595.0};

using PageDrawer = std::function<void(cairo_t*, const PageSize&)>;

// Writes one page per drawer; cairo embeds the fonts the text uses.
bool writeDocument(const std::string& path,
                   const std::vector<std::pair<PageSize, PageDrawer>>& pages) {
    // pages must hold at least one entry, since the surface is created with the first page's size.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pages.front().first.width,
                                                        pages.front().first.height);
    // Cairo accepts the version limit only before anything has been drawn on the surface.
    cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
    cairo_t* cr = cairo_create(surface);
    for (const auto& [size, draw] : pages) {
        // The size applies to the page about to be drawn, so it has to be set before the drawer
        // puts anything on it.
        cairo_pdf_surface_set_size(surface, size.width, size.height);
        // Drawers leave colors, fonts and even a blend operator behind; the save and restore pair
        // keeps these from reaching the next page.
        cairo_save(cr);
        draw(cr, size);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    // Cairo errors are sticky: after a failure the context ignores further drawing and keeps its
    // status, so one check after the loop covers every page. It must be read before the context is
    // destroyed.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so a write error may show up only now. The
    // surface status is therefore read after this call and before the last reference goes.
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok && finished;
}

// (x, y) is the left end of the text baseline. The bold font and dark blue source stay set
// afterwards, so drawers choose their own before drawing more.
void title(cairo_t* cr, const char* text, double x, double y) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20.0);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

// Adds a five-pointed star to the path and leaves filling to the caller. Each corner lies 144
// degrees after the last, so the sides cross and wind twice around the centre. The first corner
// points up: for centre (370, 120) and radius 50 it is (370, 70).
void star(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 4.0 * kPi / 5.0;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// Filled shapes, and stars under the two fill rules.
void filledShapes(cairo_t* cr) {
    cairo_rectangle(cr, 40, 80, 120, 80);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, 240, 120, 45, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.25);
    // Keeps the circle's path so that the stroke below can outline it; a plain fill would clear
    // it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Stars: the nonzero rule fills the centre, even-odd leaves it empty.
    star(cr, 370, 120, 50);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgb(cr, 0.95, 0.7, 0.1);
    cairo_fill(cr);
    star(cr, 490, 120, 50);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.9);
    cairo_fill(cr);
    // Back to nonzero: the overlapping circles clipped later on this page need it, as even-odd
    // would cut out their overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Caps, joins, a dashed curve and hairlines.
void strokes(cairo_t* cr) {
    const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                     CAIRO_LINE_CAP_SQUARE};
    const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                       CAIRO_LINE_JOIN_BEVEL};
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    // Cap and join styles are paired by index, giving three angles that start at x = 60, 230 and
    // 400.
    for (int i = 0; i < 3; ++i) {
        cairo_set_line_width(cr, 14);
        cairo_set_line_cap(cr, caps[i]);
        cairo_set_line_join(cr, joins[i]);
        const double x = 60 + i * 170;
        cairo_move_to(cr, x, 290);
        cairo_line_to(cr, x + 50, 210);
        cairo_line_to(cr, x + 100, 290);
        cairo_stroke(cr);
    }
    // On 12, off 6, on 3, off 6: the pattern repeats every 27 units.
    const double dashes[] = {12, 6, 3, 6};
    cairo_set_line_width(cr, 4);
    // The loop above ends with square caps. At width 4 these would lengthen each dash by 2 at both
    // ends and shrink the gaps from 6 to 2.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(cr, dashes, 4, 0);
    cairo_set_source_rgb(cr, 0.5, 0.1, 0.6);
    cairo_move_to(cr, 40, 330);
    cairo_curve_to(cr, 200, 270, 360, 400, 550, 330);
    cairo_stroke(cr);
    // A count of 0 turns dashing off, or the hairlines below would be broken up too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0; i < 20; ++i) {
        cairo_move_to(cr, 40 + i * 26, 360);
        cairo_line_to(cr, 50 + i * 26, 420);
    }
    // All 20 hairlines are separate subpaths of one path, drawn by this single stroke.
    cairo_stroke(cr);
}

// Clips under the two fill rules.
void clips(cairo_t* cr) {
    // Two overlapping circles (nonzero) over stripes.
    cairo_save(cr);
    cairo_arc(cr, 170, 540, 90, 0, 2 * kPi);
    // Without a new subpath, cairo_arc would draw a line from the end of the first circle at (260,
    // 540) to the start of the second at (350, 540).
    cairo_new_sub_path(cr);
    cairo_arc(cr, 260, 540, 90, 0, 2 * kPi);
    // A clip can only shrink the current one, so the surrounding save and restore are what lift it
    // again before the next clip.
    cairo_clip(cr);
    for (int i = 0; i < 16; ++i) {
        cairo_rectangle(cr, 60 + i * 20, 440, 10, 200);
        cairo_set_source_rgb(cr, i % 2 ? 0.1 : 0.9, 0.3, i % 2 ? 0.8 : 0.2);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // An even-odd clip ring with a rotated rectangle in it.
    cairo_save(cr);
    cairo_arc(cr, 450, 540, 90, 0, 2 * kPi);
    cairo_arc(cr, 450, 540, 40, 0, 2 * kPi);
    // Both circles run the same way, so the nonzero rule would keep the inner disc; even-odd
    // counts two crossings there and leaves a hole. The line joining the circles is retraced on
    // closing and encloses no area.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // Moving the origin to the ring's centre first makes the rectangle turn about that centre and
    // not about the page corner.
    cairo_translate(cr, 450, 540);
    cairo_rotate(cr, kPi / 7);
    cairo_rectangle(cr, -120, -30, 240, 60);
    cairo_set_source_rgb(cr, 0.9, 0.45, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A rounded rectangle with a thin outline near the bottom of the page.
void roundedPanel(cairo_t* cr, const PageSize& size) {
    // The panel follows the page: on A4 it starts at y = 662 and is 515 wide, on A5 at y = 415 and
    // 340 wide.
    const double x = 40, y = size.height - 180, w = size.width - 80, h = 120, r = 20;
    cairo_new_path(cr);
    // Four quarter circles, clockwise from the top right corner. cairo_arc joins each to the end
    // of the one before with a straight line, which makes the right, bottom and left edges;
    // closing the path makes the top.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.93, 0.95, 1.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Only the panel uses the page size; everything else sits at fixed coordinates.
void drawShapes(cairo_t* cr, const PageSize& size) {
    title(cr, "Shapes, strokes and clips", 40, 50);
    filledShapes(cr);
    strokes(cr);
    clips(cr);
    roundedPanel(cr, size);
}

// Red, yellow and blue stops, shared so that the extend modes are compared on the same colors. The
// pattern stays the caller's to destroy.
void addStops(cairo_pattern_t* p) {
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.9, 0.1, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.9, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.1, 0.3, 0.9);
}

void drawGradients(cairo_t* cr, const PageSize&) {
    title(cr, "Gradients", 40, 45);
    const cairo_extend_t extends[] = {CAIRO_EXTEND_PAD, CAIRO_EXTEND_NONE, CAIRO_EXTEND_REPEAT,
                                      CAIRO_EXTEND_REFLECT};
    // One column per extend mode, 160 wide and 185 apart; the last ends at x = 755, within the 792
    // of the landscape page.
    for (int i = 0; i < 4; ++i) {
        const double x = 40 + i * 185;
        // The gradient spans only the middle 80 units of the 160-wide box, so 40 units on either
        // side show what the extend mode does.
        cairo_pattern_t* linear = cairo_pattern_create_linear(x + 40, 0, x + 120, 0);
        addStops(linear);
        cairo_pattern_set_extend(linear, extends[i]);
        cairo_set_source(cr, linear);
        cairo_rectangle(cr, x, 70, 160, 110);
        cairo_fill(cr);
        // The context holds its own reference to its source, so the creator's can be dropped here.
        cairo_pattern_destroy(linear);

        // Between the radii 15 and 60 the stops apply; the inner disc and the rest of the box show
        // the extend mode.
        cairo_pattern_t* radial = cairo_pattern_create_radial(x + 80, 300, 15, x + 80, 300, 60);
        addStops(radial);
        cairo_pattern_set_extend(radial, extends[i]);
        cairo_set_source(cr, radial);
        cairo_rectangle(cr, x, 220, 160, 160);
        cairo_fill(cr);
        cairo_pattern_destroy(radial);
    }
    // A diagonal linear gradient on a curve and a focal radial gradient.
    cairo_pattern_t* diagonal = cairo_pattern_create_linear(40, 420, 360, 580);
    cairo_pattern_add_color_stop_rgb(diagonal, 0.0, 0.1, 0.6, 0.3);
    cairo_pattern_add_color_stop_rgb(diagonal, 1.0, 0.95, 0.95, 0.8);
    cairo_set_source(cr, diagonal);
    cairo_arc(cr, 200, 500, 80, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(diagonal);
    // The small circle lies wholly inside the large one (centres 50 apart, 50 + 5 < 90), which
    // puts the white highlight off centre. Gradients pad by default, so the rectangle is filled
    // beyond the large circle as well.
    cairo_pattern_t* focal = cairo_pattern_create_radial(520, 470, 5, 560, 500, 90);
    cairo_pattern_add_color_stop_rgb(focal, 0.0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(focal, 1.0, 0.2, 0.1, 0.5);
    cairo_set_source(cr, focal);
    cairo_rectangle(cr, 440, 400, 240, 190);
    cairo_fill(cr);
    cairo_pattern_destroy(focal);
}

// Red rises from left to right, green from top to bottom, and blue alternates in 8-pixel checks.
// With alpha, opacity falls from the centre to zero at the edges. Both w and h must be above 1,
// because the ramps divide by w - 1 and h - 1. The caller destroys the returned surface.
cairo_surface_t* checkerImage(int w, int h, bool alpha) {
    cairo_surface_t* image =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    // Direct pixel access needs a flush before it and cairo_surface_mark_dirty after it, so that
    // cairo does not work from stale contents.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride in bytes, which cairo chooses and which may exceed w * 4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(255 * x / (w - 1));
            const std::uint32_t g = static_cast<std::uint32_t>(255 * y / (h - 1));
            const std::uint32_t b = ((x / 8 + y / 8) % 2) ? 220u : 40u;
            std::uint32_t a = 255;
            if (alpha) {
                const double dx = (x - w / 2.0) / (w / 2.0);
                const double dy = (y - h / 2.0) / (h / 2.0);
                // In a 64 x 64 image, pixel (48, 32) has dx = 0.5 and dy = 0, so a = 127; its red
                // of 194 is then stored as 194 * 127 / 255 = 96.
                a = static_cast<std::uint32_t>(
                    std::clamp(1.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0) * 255);
            }
            // Premultiplied, as cairo stores it.
            row[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    cairo_surface_mark_dirty(image);
    return image;
}

void drawPatterns(cairo_t* cr, const PageSize&) {
    title(cr, "Tiling patterns", 40, 45);
    // A vector tile repeated over a large shape.
    const cairo_rectangle_t cell{0, 0, 24, 24};
    // A recording surface keeps the drawing commands instead of pixels; its 24 x 24 extents are
    // the period of the repeat.
    cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &cell);
    cairo_t* t = cairo_create(tile);
    cairo_set_source_rgb(t, 0.95, 0.95, 0.85);
    cairo_rectangle(t, 0, 0, 24, 24);
    cairo_fill(t);
    cairo_set_source_rgb(t, 0.7, 0.2, 0.2);
    cairo_arc(t, 12, 12, 7, 0, 2 * kPi);
    cairo_fill(t);
    cairo_set_source_rgb(t, 0.2, 0.2, 0.6);
    cairo_set_line_width(t, 2);
    // Running from corner to corner, the line meets those of the diagonal neighbors and forms
    // unbroken stripes.
    cairo_move_to(t, 0, 0);
    cairo_line_to(t, 24, 24);
    cairo_stroke(t);
    cairo_destroy(t);
    cairo_pattern_t* vector = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(vector, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // cairo_pattern_set_matrix maps user space to pattern space.
    cairo_matrix_init_translate(&m, -40, -70);
    // User point (40, 70) maps to pattern point (0, 0), so a tile begins exactly at the corner of
    // the rectangle below.
    cairo_pattern_set_matrix(vector, &m);
    cairo_surface_destroy(tile);
    cairo_set_source(cr, vector);
    cairo_rectangle(cr, 40, 70, 240, 200);
    cairo_fill(cr);
    // The source is still the tile pattern, so the disc continues the same grid as the rectangle.
    cairo_arc(cr, 420, 170, 100, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(vector);
    // An image tile, scaled and rotated.
    cairo_surface_t* image = checkerImage(16, 16, false);
    cairo_pattern_t* texture = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_extend(texture, CAIRO_EXTEND_REPEAT);
    // Keeps the enlarged pixels hard-edged instead of blending them.
    cairo_pattern_set_filter(texture, CAIRO_FILTER_NEAREST);
    cairo_matrix_init_rotate(&m, kPi / 6);
    // Because the matrix leads from user space to the pattern, its effect looks reversed: a scale
    // of 0.5 shows the 16-pixel tile 32 units wide, and the rotation turns it the opposite way.
    cairo_matrix_scale(&m, 0.5, 0.5);
    cairo_pattern_set_matrix(texture, &m);
    cairo_set_source(cr, texture);
    cairo_rectangle(cr, 560, 70, 190, 200);
    cairo_fill(cr);
    cairo_pattern_destroy(texture);
    cairo_surface_destroy(image);
}

void drawImages(cairo_t* cr, const PageSize&) {
    title(cr, "Images", 40, 45);
    cairo_surface_t* opaque = checkerImage(64, 48, false);
    cairo_surface_t* soft = checkerImage(64, 64, true);
    // Scaled up.
    cairo_save(cr);
    cairo_translate(cr, 40, 70);
    // 160 / 64 and 120 / 48 are both 2.5, so the image keeps its proportions.
    cairo_scale(cr, 160.0 / 64, 120.0 / 48);
    // The source is fixed in the coordinate system in force at this call, so the translation and
    // scale must come first.
    cairo_set_source_surface(cr, opaque, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // With a soft mask, over a colored square.
    cairo_rectangle(cr, 230, 70, 150, 150);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.3);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 230, 70);
    cairo_scale(cr, 150.0 / 64, 150.0 / 64);
    // The image fades out towards its edges, which lets the green square show through around it.
    cairo_set_source_surface(cr, soft, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Rotated and clipped.
    cairo_save(cr);
    cairo_arc(cr, 130, 330, 80, 0, 2 * kPi);
    // Clipping before the rotation fixes the circle in page coordinates; only the image turns.
    cairo_clip(cr);
    cairo_translate(cr, 130, 330);
    cairo_rotate(cr, -kPi / 8);
    cairo_scale(cr, 3, 3);
    // Half of 64 x 48, which puts the image's middle on the circle's centre.
    cairo_set_source_surface(cr, opaque, -32, -24);
    cairo_paint(cr);
    cairo_restore(cr);
    // Drawn small (reduced by the renderer).
    cairo_save(cr);
    cairo_translate(cr, 260, 280);
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, opaque, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(opaque);
    cairo_surface_destroy(soft);
}

void paragraph(cairo_t* cr, const char* family, double size, double x, double y,
               const std::vector<const char*>& lines) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        cairo_move_to(cr, x, y + static_cast<double>(i) * size * 1.35);
        cairo_show_text(cr, lines[i]);
    }
}

void drawText(cairo_t* cr, const PageSize&) {
    title(cr, "Text in embedded fonts", 40, 50);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The accents are UTF-8 bytes, as cairo_show_text expects. Some literals are split because a
    // hex escape takes every hex digit that follows: the b of "ber" would otherwise be read as
    // part of the escape.
    paragraph(cr, "DejaVu Serif", 11, 40, 90,
              {"The quick brown fox jumps over the lazy dog. 0123456789",
               "Sphinx of black quartz, judge my vow! (Pangrams, with digits.)",
               "Accents: d\xC3\xA9j\xC3\xA0 vu, na\xC3\xAFve, \xC3\xBC"
               "ber, \xC3\xB1"
               "and\xC3\xBA."});
    cairo_set_source_rgb(cr, 0.6, 0.1, 0.1);
    paragraph(cr, "DejaVu Sans", 24, 40, 190, {"Large sans text"});
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.6);
    paragraph(cr, "DejaVu Sans Mono", 9, 40, 230,
              {"monospace: for (int i = 0; i < n; ++i) { sum += i; }"});
    cairo_save(cr);
    cairo_translate(cr, 300, 420);
    // With y growing downward, a negative angle makes the text climb to the right.
    cairo_rotate(cr, -kPi / 6);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.2);
    paragraph(cr, "DejaVu Sans", 16, 0, 0, {"Rotated text"});
    cairo_restore(cr);
    // Set directly, because paragraph selects only the upright, normal weight.
    cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_move_to(cr, 40, 300);
    cairo_show_text(cr, "Bold italic serif");
}

void drawTransparency(cairo_t* cr, const PageSize&) {
    title(cr, "Transparency", 40, 45);
    cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.5);
    cairo_arc(cr, 120, 150, 60, 0, 2 * kPi);
    cairo_fill(cr);
    // Each disc is blended on its own, so the red one shows through where they overlap, unlike in
    // the group below.
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.9, 0.5);
    cairo_arc(cr, 180, 150, 60, 0, 2 * kPi);
    cairo_fill(cr);
    // A group painted at half opacity: its overlap must not show through.
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.2);
    cairo_rectangle(cr, 280, 100, 100, 100);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.9, 0.7, 0.1);
    cairo_rectangle(cr, 330, 130, 100, 100);
    cairo_fill(cr);
    // The group was drawn opaque, so yellow fully covers green where they overlap. The half
    // opacity is then applied once, to the finished result.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.5);
    // A blend mode.
    cairo_set_source_rgb(cr, 0.2, 0.7, 0.9);
    cairo_rectangle(cr, 460, 100, 100, 100);
    cairo_fill(cr);
    // Multiplies source and backdrop per channel: where the squares overlap, (0.2, 0.7, 0.9) and
    // (0.9, 0.5, 0.2) give (0.18, 0.35, 0.18). The operator stays set until writeDocument restores
    // the state.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source_rgb(cr, 0.9, 0.5, 0.2);
    cairo_rectangle(cr, 500, 130, 100, 100);
    cairo_fill(cr);
}

void drawMesh(cairo_t* cr, const PageSize&) {
    title(cr, "Mesh shading", 40, 45);
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, 60, 80);
    cairo_mesh_pattern_line_to(mesh, 340, 80);
    cairo_mesh_pattern_line_to(mesh, 340, 300);
    // Only three sides are given; cairo_mesh_pattern_end_patch closes the fourth with a straight
    // line.
    cairo_mesh_pattern_line_to(mesh, 60, 300);
    // Corners are numbered in path order from the move_to point: red top left, green top right,
    // blue bottom right, yellow bottom left.
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 0, 1, 0, 0);
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 1, 0, 1, 0);
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 2, 0, 0, 1);
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 3, 1, 1, 0);
    cairo_mesh_pattern_end_patch(mesh);
    cairo_set_source(cr, mesh);
    // The mesh is transparent outside its patch, so painting the whole page colors only the
    // rectangle.
    cairo_paint(cr);
    cairo_pattern_destroy(mesh);
}

} // namespace

// The same drawing on two page sizes, which shows the panel adapting.
bool writeShapes(const std::string& path) {
    return writeDocument(path, {{kA4, drawShapes}, {kA5, drawShapes}});
}
bool writeGradients(const std::string& path) {
    return writeDocument(path, {{kLetterLandscape, drawGradients}});
}
bool writePatterns(const std::string& path) {
    return writeDocument(path, {{kLetterLandscape, drawPatterns}});
}
bool writeImages(const std::string& path) {
    return writeDocument(path, {{kA5, drawImages}});
}
bool writeText(const std::string& path) {
    return writeDocument(path, {{kA4, drawText}});
}
bool writeTransparency(const std::string& path) {
    return writeDocument(path, {{kLetterLandscape, drawTransparency}});
}
bool writeMesh(const std::string& path) {
    return writeDocument(path, {{kA5, drawMesh}});
}

// Five pages in one file, with the page size changing along the way; the transparency and mesh
// pages are not among them.
bool writeSampleBase(const std::string& path) {
    return writeDocument(path, {{kA4, drawShapes},
                                {kLetterLandscape, drawGradients},
                                {kLetterLandscape, drawPatterns},
                                {kA5, drawImages},
                                {kA4, drawText}});
}

} // namespace Samples
