#pragma once

#include <cmath>

namespace PdfRender {

// The page side, in the page context's units, that makes a raster page as
// many pixels wide as Poppler's Cairo output makes it: that rounds the side
// in pixels up (a page of 613.3 pixels gets 614), the raster context cuts it
// down. Handing it half a pixel more than the whole pixels wanted leaves no
// doubt about the float product it truncates. Sides that are not positive
// and finite, or a scale that is not, come back as they are.
inline double wholePixelSide(double units, double pixelsPerUnit) {
    const double pixels = units * pixelsPerUnit;
    if (!(units > 0.0) || !(pixelsPerUnit > 0.0) || !std::isfinite(pixels)) {
        return units;
    }
    // A product a millionth of a pixel over a whole number is that number.
    const double whole = std::ceil(pixels - 1e-6);
    return (whole + 0.5) / pixelsPerUnit;
}

} // namespace PdfRender
