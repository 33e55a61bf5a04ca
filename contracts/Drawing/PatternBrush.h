#pragma once

#include "Drawing/Brush.h"

namespace Drawing {

class IOutputContext;

// A fill that repeats a tile. The tile was drawn into a pattern context made
// by IOutputContext::createPatternOutputContext; the brush keeps that context
// alive. The tile's first copy starts at (originX, originY) in the space of
// the shape's matrix.
class ORVANE_API PatternBrush : public Brush {
public:
    PatternBrush(Core::SmartPtr<IOutputContext> patternContext, float originX, float originY,
                 float opacity = 1.0f);
    ~PatternBrush() override;

    int getBrushType() const override { return Pattern; }
    Core::SmartPtr<IOutputContext> getPatternRenderContext() const;
    float getOriginX() const { return originX; }
    float getOriginY() const { return originY; }

protected:
    // Equal when they share the same pattern context and origin.
    bool equals(const Brush& other) const override;

private:
    Core::SmartPtr<IOutputContext> patternContext;
    float originX;
    float originY;
};

} // namespace Drawing
