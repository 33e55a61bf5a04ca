#pragma once
// Painting one operation in horizontal bands of device pixels, so that a
// source rendered as an image needs the image of one band at a time rather
// than one of the whole fill.

#include "PixelBox.h"

#include "../CairoPtr.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Gdiplus::detail {

// Bytes of ARGB32 image a band may take (a band is at least one row).
constexpr int kBandBytes = 256 * 1024;

// Rows per band for images of width pixels.
inline int bandRows(int width) {
    return std::max(1, kBandBytes / (4 * std::max(1, width)));
}

// cairo_save … cairo_restore around a scope, on every exit.
class SavedCairoState {
public:
    explicit SavedCairoState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    SavedCairoState(const SavedCairoState&) = delete;
    SavedCairoState& operator=(const SavedCairoState&) = delete;
    ~SavedCairoState() { cairo_restore(cr_); }

private:
    cairo_t* cr_;
};

// Paints band by band, without seams, the rows of box (device pixels) from
// the top, rows at a time. Each call of paintBand runs between cairo_save and
// cairo_restore, with cr's path and matrix as at this call and cr's clip
// narrowed to the band's rows; paintBand installs its source and paints.
// The band clips span the whole width of cr's clip, so that an edge crossing
// the clip's sides rasterises as it would without bands, and the first and
// last reach to the clip's top and bottom, so that together they cover all
// that cr's clip admits (where a source for box alone is transparent).
// Band edges are whole pixels, so every pixel is painted in exactly one band
// and as the unbanded operation would paint it, provided cr's target has no
// device scale. Afterwards cr's path is what the last paintBand left. False,
// with nothing painted and cr as it was, when there is no memory for a copy
// of cr's path.
inline bool paintInBands(cairo_t* cr, const PixelBox& box, int rows,
                         const std::function<void(const PixelBox& band)>& paintBand) {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    // Copied and re-appended in device space: Cairo keeps the path on its
    // 1/256-pixel grid there, so every band fills the very same outline.
    const CairoPathPtr path(cairo_copy_path(cr));
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &user);
    if (path == nullptr || path->status != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    const double left = std::floor(x1), right = std::ceil(x2);
    const int end = box.y + box.height;
    const int step = std::max(1, rows);
    for (int y = box.y; y < end; y += step) {
        const PixelBox band{box.x, y, box.width, std::min(step, end - y)};
        double top = band.y, bottom = band.y + band.height;
        if (band.y == box.y) {
            top = std::min(top, std::floor(y1));
        }
        if (band.y + band.height == end) {
            bottom = std::max(bottom, std::ceil(y2));
        }
        const SavedCairoState saved(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_clip(cr);
        cairo_append_path(cr, path.get());
        cairo_set_matrix(cr, &user);
        paintBand(band);
    }
    return true;
}

} // namespace Gdiplus::detail
