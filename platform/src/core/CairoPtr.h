/*
 * Ties Cairo's reference counting to unique_ptr: each handle gives up one reference when it is
 * destroyed or reset, and sharing a surface takes a further reference first.
 */
#pragma once
// Owning handles for Cairo objects (one reference each).

#include <cairo.h>

#include <memory>

namespace Gdiplus::detail {

// Overloading on the pointer type lets one deleter serve every alias below.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
    void operator()(cairo_path_t* p) const { cairo_path_destroy(p); }
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
    void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
};

using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoDeleter>;
using CairoPathPtr = std::unique_ptr<cairo_path_t, CairoDeleter>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, CairoDeleter>;
using ScaledFontPtr = std::unique_ptr<cairo_scaled_font_t, CairoDeleter>;

// Adds a reference for a second owner.
inline SurfacePtr shareSurface(cairo_surface_t* s) {
    // Cairo returns the same pointer with its count raised; without that, two handles would both
    // release a single reference.
    return SurfacePtr(cairo_surface_reference(s));
}

} // namespace Gdiplus::detail
