/*
 * Splits one paint operation into horizontal strips of device pixels. The path and clip extents
 * are captured once in device space, then each strip gets its own clip, the same path and the
 * caller's matrix before the callback paints it.
 */
#include "brushes/gradients/DeviceBands.h"

#include "core/CairoPtr.h"

#include <cmath>

namespace Gdiplus::detail {

bool paintInBands(cairo_t* cr, const PixelBox& box, int rows,
                  const std::function<void(const PixelBox& band)>& paintBand) {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    // Copied and re-appended in device space: Cairo keeps the path on its
    // 1/256-pixel grid there, so every band fills the very same outline.
    const CairoPathPtr path(cairo_copy_path(cr));
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    // Read while the matrix is the identity, so the extents come out in device pixels.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &user);
    if (path == nullptr || path->status != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    const double left = std::floor(x1), right = std::ceil(x2);
    const int end = box.y + box.height;
    const int step = std::max(1, rows);
    for (int y = box.y; y < end; y += step) {
        // A box with y = 10 and height 25, at 10 rows, gives bands 10–20, 20–30 and 30–35.
        const PixelBox band{box.x, y, box.width, std::min(step, end - y)};
        double top = band.y, bottom = band.y + band.height;
        if (band.y == box.y) {
            top = std::min(top, std::floor(y1));
        }
        if (band.y + band.height == end) {
            bottom = std::max(bottom, std::ceil(y2));
        }
        // Clips only ever shrink, so without a restore after each band the next one would
        // intersect to nothing.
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
