#pragma once

#include "Core/Vector.h"
#include "Drawing/Brush.h"

namespace Drawing {

enum LineCap : int { LineCapButt = 0, LineCapRound = 1, LineCapSquare = 2, LineCapTriangle = 3 };
enum LineJoin : int { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2 };

// How outlines are painted. Lengths (thickness, dashes, offset) are in the
// units of the space the outline is drawn in.
class ORVANE_API Stroke : public Core::Object {
public:
    // A solid stroke of the color (opacity 1).
    Stroke(Core::SmartPtr<Color> color, float thickness);
    Stroke(Core::SmartPtr<Color> color, float opacity, float thickness);
    // A stroke painted with any brush (opacity taken from the stroke, not the brush).
    Stroke(Core::SmartPtr<Brush> brush, float opacity, float thickness);
    ~Stroke() override;

    // The brush the outline is painted with: a SolidColorBrush for the color
    // constructors. Null when it was made with a null brush.
    Core::SmartPtr<Brush> getBrush() const { return brush; }
    float getThickness() const { return thickness; }
    float getOpacity() const { return opacity; }
    // Alternating dash and gap lengths, absolute; empty for a solid line.
    const Core::Vector<float>& getDashArray() const { return dashArray; }
    float getDashOffset() const { return dashOffset; }
    // The cap of line ends and of dash ends alike.
    LineCap getDashCap() const { return cap; }
    LineJoin getLineJoin() const { return join; }
    float getMiterLimit() const { return miterLimit; }

    Stroke& setDashArray(const Core::Vector<float>& dashes);
    Stroke& setDashOffset(float offset);
    Stroke& setDashCap(LineCap value);
    Stroke& setLineJoin(LineJoin value);
    Stroke& setMiterLimit(float limit);

    // Value equality; two nulls are equal, a null and a stroke are not.
    static bool compare(const Core::SmartPtr<Stroke>& a, const Core::SmartPtr<Stroke>& b);

private:
    Core::SmartPtr<Brush> brush;
    float opacity;
    float thickness;
    Core::Vector<float> dashArray;
    float dashOffset = 0.0f;
    LineCap cap = LineCapButt;
    LineJoin join = LineJoinMiter;
    float miterLimit = 10.0f;
};

} // namespace Drawing
