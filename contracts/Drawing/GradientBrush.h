#pragma once

#include "Core/Vector.h"
#include "Drawing/Brush.h"
#include "Drawing/Matrix.h"

#include <cstdint>

namespace Drawing {

enum GradientUnits : std::int32_t {
    GradientUnitsObjectBoundingBox = 0, // coordinates are fractions of the shape's bounds
    GradientUnitsUserSpace = 1,
};

enum GradientSpreadMethod : std::int32_t {
    GradientSpreadRepeat = 0,
    GradientSpreadReflect = 1,
    GradientSpreadPad = 2,
};

// One color stop: offset 0 is the gradient's start, 1 its end.
struct ORVANE_API StopPoint {
    float offset = 0.0f;
    Core::SmartPtr<Color> color;
    float opacity = 1.0f;

    Core::SmartPtr<Color> getColor() const { return color; }
    // Same offset and opacity, colors equal by value (Color::compare).
    friend ORVANE_API bool operator==(const StopPoint& a, const StopPoint& b);
};

// Base of the gradient fills. The stop list, spread method and units are
// plain fields that readers use directly; transparency comes from the stops,
// not from the brush's own opacity.
class ORVANE_API GradientBrush : public Brush {
public:
    ~GradientBrush() override;

    Core::Vector<StopPoint> stops; // in the order added
    GradientSpreadMethod spreadMethod;
    GradientUnits units;

    void addStop(float offset, Core::SmartPtr<Color> color, float opacity);
    // Applied to the gradient's geometry after the unit mapping.
    const Matrix& getMatrix() const { return matrix; }
    void setMatrix(const Matrix& m) { matrix = m; }

protected:
    GradientBrush(GradientUnits units, GradientSpreadMethod spread);
    bool equalGradient(const GradientBrush& other) const;

private:
    Matrix matrix;
};

class ORVANE_API LinearGradientBrush : public GradientBrush {
public:
    LinearGradientBrush(float x1, float y1, float x2, float y2, GradientUnits units,
                        GradientSpreadMethod spread);
    // Integer forms, as callers tend to write the enumerations.
    LinearGradientBrush(float x1, float y1, float x2, float y2, int units, int spread);
    ~LinearGradientBrush() override;

    int getBrushType() const override { return LinearGradient; }

    float x1, y1, x2, y2; // the gradient vector from (x1, y1) to (x2, y2)

protected:
    bool equals(const Brush& other) const override;
};

class ORVANE_API RadialGradientBrush : public GradientBrush {
public:
    RadialGradientBrush(float cx, float cy, float r, GradientUnits units,
                        GradientSpreadMethod spread);
    RadialGradientBrush(float cx, float cy, float r, int units, int spread);
    ~RadialGradientBrush() override;

    int getBrushType() const override { return RadialGradient; }

    float cx, cy, r; // stops run from the centre (0) to the circle (1)

protected:
    bool equals(const Brush& other) const override;
};

} // namespace Drawing
