#pragma once
// Painting one operation in horizontal bands of device pixels, so that a
// source rendered as an image needs the image of one band at a time rather
// than one of the whole fill.

#include "brushes/gradients/PixelBox.h"

#include <cairo.h>

#include <algorithm>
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
bool paintInBands(cairo_t* cr, const PixelBox& box, int rows,
                  const std::function<void(const PixelBox& band)>& paintBand);

} // namespace Gdiplus::detail
