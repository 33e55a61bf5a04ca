#include "Drawing/GradientBrush.h"

namespace Drawing {

LinearGradientBrush::LinearGradientBrush(float startX, float startY, float endX, float endY,
                                         GradientUnits gradientUnits, GradientSpreadMethod spread)
    : GradientBrush(gradientUnits, spread), x1(startX), y1(startY), x2(endX), y2(endY) {}

// Values outside the enumerations are kept as given: readers treat unknown
// units as user space and unknown spreads as repeat.
LinearGradientBrush::LinearGradientBrush(float startX, float startY, float endX, float endY,
                                         int gradientUnits, int spread)
    : LinearGradientBrush(startX, startY, endX, endY, static_cast<GradientUnits>(gradientUnits),
                          static_cast<GradientSpreadMethod>(spread)) {}

LinearGradientBrush::~LinearGradientBrush() = default;

bool LinearGradientBrush::equals(const Brush& other) const {
    const auto* linear = dynamic_cast<const LinearGradientBrush*>(&other);
    return linear != nullptr && linear->x1 == x1 && linear->y1 == y1 && linear->x2 == x2 &&
           linear->y2 == y2 && equalGradient(*linear);
}

} // namespace Drawing
