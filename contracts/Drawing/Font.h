#pragma once

#include "Core/Object.h"
#include "Core/String.h"

namespace Drawing {

// A font request of the renderer: family name (as the document spells it,
// PDF decorations included), size in world units, style and weight.
class ORVANE_API Font : public Core::Object {
public:
    enum FontStyle : int { FontStyleNormal = 0, FontStyleItalic = 1, FontStyleOblique = 2 };
    enum FontWeight : int {
        FontWeightLighter = 0,
        FontWeightLight = 1,
        FontWeightNormal = 2,
        FontWeightSemiBold = 3,
        FontWeightBold = 4,
        FontWeightBolder = 5,
    };

    Font(const Core::String& family, float size, FontStyle style = FontStyleNormal,
         FontWeight weight = FontWeightNormal);
    ~Font() override;

    const Core::String& getFontFamily() const { return family; }
    float getFontSize() const { return size; }
    FontStyle getFontStyle() const { return style; }
    FontWeight getFontWeight() const { return weight; }

private:
    Core::String family;
    float size;
    FontStyle style;
    FontWeight weight;
};

} // namespace Drawing
