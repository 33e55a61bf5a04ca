#pragma once

#include <cstdint>
#include <vector>

class GfxUnivariateShading;

namespace PdfRender {

// One color stop of a gradient: offset 0 is the shading's t0, 1 its t1.
struct ColorStop {
    double offset = 0.0;
    std::uint8_t r = 0, g = 0, b = 0;
};

// The color stops that reproduce the shading's function along its domain.
// Where the color is piecewise linear in t (exponential functions of
// exponent 1, stitching functions of those, sampled functions, in an RGB or
// gray space) the stops are exactly the function's breakpoints; a jump of a
// stitching function gives two stops at the same offset. Elsewhere the curve
// is followed by subdividing until linear interpolation between stops stays
// within one color step. At most maxStops stops, in increasing offset order.
std::vector<ColorStop> shadingStops(GfxUnivariateShading& shading, int maxStops = 256);

} // namespace PdfRender
