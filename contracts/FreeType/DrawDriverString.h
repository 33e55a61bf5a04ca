#pragma once

#include "Core/SmartPtr.h"
#include "Drawing/Brush.h"
#include "Drawing/Geometry.h"
#include "Drawing/IOutputContext.h"
#include "Drawing/ImageEncodingProperties.h"
#include "Fonts/FontProgram.h"

namespace FreeType {

// Direction in which glyphs are set, in quarter turns of the page.
enum TextDirection : int {
    TextDirectionLeftToRight = 0,
    TextDirectionRotated90 = 1,
    TextDirectionRotated180 = 2,
    TextDirectionRotated270 = 3,
};

// Draws the glyphs of text (length UTF-16 units) of program as outlines at
// positions (baseline origins in the context's current space), em size
// fontSize, filled with fill, through context's own operations; it may be
// called while context is in the middle of a drawing call of its own.
ORVANE_API void
drawDriverString(Core::SmartPtr<Drawing::IOutputContext> context, const char16_t* text, int length,
                 Core::SmartPtr<Drawing::FontProgram> program, Core::SmartPtr<Drawing::Brush> fill,
                 const Drawing::PointF* positions, float fontSize,
                 Drawing::ImageEncodingProperties properties, TextDirection direction);

} // namespace FreeType
