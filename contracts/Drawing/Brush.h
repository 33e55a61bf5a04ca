#pragma once

#include "Core/Object.h"
#include "Core/SmartPtr.h"
#include "Drawing/Color.h"

namespace Drawing {

// How a shape is filled. The type tells readers which concrete class a brush
// is; readers cast by it.
class ORVANE_API Brush : public Core::Object {
public:
    enum Type : int {
        Solid = 0,
        Image = 1, // an image fill; no class of its own in this model yet
        Pattern = 2,
        LinearGradient = 3,
        RadialGradient = 4,
    };

    ~Brush() override;

    virtual int getBrushType() const = 0;
    // 0 (transparent) to 1 (opaque); values outside are kept as given.
    float getOpacity() const { return opacity; }
    void setOpacity(float value) { opacity = value; }

    // True for brushes of the same type and equal values (two nulls are equal,
    // a null and a brush are not).
    static bool compare(const Core::SmartPtr<Brush>& a, const Core::SmartPtr<Brush>& b);

protected:
    explicit Brush(float initialOpacity) : opacity(initialOpacity) {}
    // Called by compare with an other brush of the same type.
    virtual bool equals(const Brush& other) const = 0;

private:
    float opacity;
};

class ORVANE_API SolidColorBrush : public Brush {
public:
    SolidColorBrush(Core::SmartPtr<Color> color, float opacity = 1.0f);
    ~SolidColorBrush() override;

    int getBrushType() const override { return Solid; }
    // May be null.
    Core::SmartPtr<Color> getColor() const { return color; }

protected:
    bool equals(const Brush& other) const override;

private:
    Core::SmartPtr<Color> color;
};

} // namespace Drawing
