/*
 * Paints with one color, taking over the pointer it is given; equality needs another solid brush
 * and leaves the colors to Color::compare.
 */
#include "Drawing/Brush.h"

namespace Drawing {

SolidColorBrush::SolidColorBrush(Core::SmartPtr<Color> brushColor, float brushOpacity)
    : Brush(brushOpacity), color(std::move(brushColor)) {}
SolidColorBrush::~SolidColorBrush() = default;

bool SolidColorBrush::equals(const Brush& other) const {
    const auto* solid = dynamic_cast<const SolidColorBrush*>(&other);
    return solid != nullptr && Color::compare(color, solid->color);
}

} // namespace Drawing
