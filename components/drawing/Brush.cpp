/*
 * Decides whether two brushes, either possibly null, are equal.
 */
#include "Drawing/Brush.h"

namespace Drawing {

Brush::~Brush() = default;

bool Brush::compare(const Core::SmartPtr<Brush>& a, const Core::SmartPtr<Brush>& b) {
    if (a.get() == b.get()) {
        return true; // the same object, or two nulls
    }
    if (a.isNull() || b.isNull()) {
        return false;
    }
    // The cheap shared properties go first; equals runs only when both match.
    return a->getBrushType() == b->getBrushType() && a->getOpacity() == b->getOpacity() &&
           a->equals(*b);
}

} // namespace Drawing
