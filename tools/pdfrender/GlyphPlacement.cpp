#include "GlyphPlacement.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

// Cairo rounds a glyph's device position half up. Halves reach here with
// the rounding errors of the maps in between, so that a millionth of a
// pixel below one counts as one.
double nearestPixel(double devicePixels) {
    return std::floor(devicePixels + 0.5 + 1e-6);
}

// Within this of a quarter turn a matrix counts as one: the output context
// accepts 1e-5 radians about its float angles.
constexpr double kQuarterTurnTolerance = 1e-6;

} // namespace

void snapGlyphOrigin(double& x, double& y, double pixelsX, double pixelsY,
                     GlyphOriginConvention convention) {
    if (!(pixelsX > 0.0) || !(pixelsY > 0.0) || !std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    // Device pixel coordinates with pixel edges on whole numbers, as Cairo's.
    const double cornerX = nearestPixel(x * pixelsX + 0.5);
    const double cornerY = nearestPixel(y * pixelsY + 0.5);
    const double landing = convention == GlyphOriginConvention::LikePaths ? 0.5 : 0.0;
    x = (cornerX - landing) / pixelsX;
    y = (cornerY - landing) / pixelsY;
}

bool isQuarterTurn(const Affine& linear) {
    const double scale = std::hypot(linear.a, linear.b);
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        return false;
    }
    const double tolerance = kQuarterTurnTolerance * scale;
    // A rotation with uniform scale: [s cos t, s sin t; -s sin t, s cos t].
    if (std::fabs(linear.a - linear.d) > tolerance || std::fabs(linear.b + linear.c) > tolerance) {
        return false;
    }
    // A quarter turn has one of cos t and sin t at zero.
    return std::min(std::fabs(linear.a), std::fabs(linear.b)) <= tolerance;
}

} // namespace PdfRender
