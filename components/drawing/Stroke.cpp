#include "Drawing/Stroke.h"

namespace Drawing {

// The color constructors paint with a solid brush of opacity 1: the stroke's
// own opacity is the one that counts when the outline is painted.
Stroke::Stroke(Core::SmartPtr<Color> color, float strokeThickness)
    : Stroke(std::move(color), 1.0f, strokeThickness) {}

Stroke::Stroke(Core::SmartPtr<Color> color, float strokeOpacity, float strokeThickness)
    : brush(Core::makeSmart<SolidColorBrush>(std::move(color), 1.0f)), opacity(strokeOpacity),
      thickness(strokeThickness) {}

Stroke::Stroke(Core::SmartPtr<Brush> strokeBrush, float strokeOpacity, float strokeThickness)
    : brush(std::move(strokeBrush)), opacity(strokeOpacity), thickness(strokeThickness) {}

Stroke::~Stroke() = default;

Stroke& Stroke::setDashArray(const Core::Vector<float>& dashes) {
    dashArray = dashes;
    return *this;
}

Stroke& Stroke::setDashOffset(float offset) {
    dashOffset = offset;
    return *this;
}

Stroke& Stroke::setDashCap(LineCap value) {
    cap = value;
    return *this;
}

Stroke& Stroke::setLineJoin(LineJoin value) {
    join = value;
    return *this;
}

Stroke& Stroke::setMiterLimit(float limit) {
    miterLimit = limit;
    return *this;
}

bool Stroke::compare(const Core::SmartPtr<Stroke>& a, const Core::SmartPtr<Stroke>& b) {
    if (a.get() == b.get()) {
        return true; // the same object, or two nulls
    }
    if (a.isNull() || b.isNull()) {
        return false;
    }
    const Stroke& x = *a;
    const Stroke& y = *b;
    return x.opacity == y.opacity && x.thickness == y.thickness && x.dashOffset == y.dashOffset &&
           x.cap == y.cap && x.join == y.join && x.miterLimit == y.miterLimit &&
           x.dashArray == y.dashArray && Brush::compare(x.brush, y.brush);
}

} // namespace Drawing
