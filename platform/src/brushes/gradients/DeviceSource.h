#pragma once
// Gradient sources built in Cairo device space. Cairo hands a pattern's
// matrix to pixman in 16.16 fixed point; a world → device scale far from 1
// (page units of inches, a 300-dpi zoom) then shifts repeating ramps by
// pixels across a page. Patterns built directly in device coordinates keep
// pixman's transform at the identity.

#include "core/Affine.h"

#include <cairo.h>

namespace Gdiplus::detail {

// cr's current user → device matrix.
inline Affine userToDevice(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Installs pattern, whose coordinates are Cairo device coordinates, as cr's
// source; cr's matrix is left as it was. (Cairo locks a source to the user
// space in effect when it is set.)
inline void setDeviceSource(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, pattern);
    cairo_set_matrix(cr, &ctm);
}

} // namespace Gdiplus::detail
