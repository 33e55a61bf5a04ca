#include "Drawing/PatternBrush.h"

#include "Drawing/IOutputContext.h"

namespace Drawing {

PatternBrush::PatternBrush(Core::SmartPtr<IOutputContext> context, float x, float y,
                           float brushOpacity)
    : Brush(brushOpacity), patternContext(std::move(context)), originX(x), originY(y) {}
PatternBrush::~PatternBrush() = default;

Core::SmartPtr<IOutputContext> PatternBrush::getPatternRenderContext() const {
    return patternContext;
}

// The tile is whatever the context holds when the brush is used, so two
// brushes are only known to paint alike when they share the context itself.
bool PatternBrush::equals(const Brush& other) const {
    const auto* pattern = dynamic_cast<const PatternBrush*>(&other);
    return pattern != nullptr && pattern->patternContext.get() == patternContext.get() &&
           pattern->originX == originX && pattern->originY == originY;
}

} // namespace Drawing
