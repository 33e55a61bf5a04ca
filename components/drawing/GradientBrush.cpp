#include "Drawing/GradientBrush.h"

namespace Drawing {

bool operator==(const StopPoint& a, const StopPoint& b) {
    return a.offset == b.offset && a.opacity == b.opacity && Color::compare(a.color, b.color);
}

// A gradient's own opacity plays no part in painting (the stops carry the
// transparency); it is kept at 1.
GradientBrush::GradientBrush(GradientUnits gradientUnits, GradientSpreadMethod spread)
    : Brush(1.0f), spreadMethod(spread), units(gradientUnits) {}
GradientBrush::~GradientBrush() = default;

void GradientBrush::addStop(float offset, Core::SmartPtr<Color> color, float stopOpacity) {
    stops.add(StopPoint{offset, std::move(color), stopOpacity});
}

bool GradientBrush::equalGradient(const GradientBrush& other) const {
    return spreadMethod == other.spreadMethod && units == other.units && matrix == other.matrix &&
           stops == other.stops;
}

} // namespace Drawing
