/*
 * Adds a centre and radius to the units and spread method kept by GradientBrush, and compares two
 * such brushes. The constructor taking integers casts them and delegates to the one taking
 * enumerations.
 */
#include "Drawing/GradientBrush.h"

namespace Drawing {

RadialGradientBrush::RadialGradientBrush(float centreX, float centreY, float radius,
                                         GradientUnits gradientUnits, GradientSpreadMethod spread)
    : GradientBrush(gradientUnits, spread), cx(centreX), cy(centreY), r(radius) {}

// Values outside the enumerations are kept as given (see LinearGradientBrush).
RadialGradientBrush::RadialGradientBrush(float centreX, float centreY, float radius,
                                         int gradientUnits, int spread)
    : RadialGradientBrush(centreX, centreY, radius, static_cast<GradientUnits>(gradientUnits),
                          static_cast<GradientSpreadMethod>(spread)) {}

RadialGradientBrush::~RadialGradientBrush() = default;

bool RadialGradientBrush::equals(const Brush& other) const {
    const auto* radial = dynamic_cast<const RadialGradientBrush*>(&other);
    // The cast gives null for a brush of another kind, so the null test must come first. Floats
    // are compared exactly: a NaN centre or radius makes a brush unequal even to itself.
    return radial != nullptr && radial->cx == cx && radial->cy == cy && radial->r == r &&
           equalGradient(*radial);
}

} // namespace Drawing
