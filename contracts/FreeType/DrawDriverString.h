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

// Draws the glyphs of text (length UTF-16 units, read as CodePoints.h says)
// of program as filled outlines through context's own operations (setFill
// with fill, then drawPath), so it may be called while context is in the
// middle of a drawing call of its own; nothing else of the context's state is
// touched. fontSize is the em size in the context's current space.
//
// positions[i] (one per unit; the second unit of a pair is not read) is the
// point on the ascender line above glyph i's baseline origin: the baseline
// origin lies ascender * fontSize / unitsPerEm (getMetrics of program) further
// along the glyphs' downward direction. This is how the output context
// computes them (from (x, y - ascent) so that its two text routes agree).
// direction turns the glyphs about that point by quarter turns, x towards y
// (with y pointing down, 1 is a quarter turn clockwise on the page).
//
// Glyphs are drawn as the font's outlines, unhinted; glyphs the font lacks
// draw its .notdef glyph. The program's Synthesis bits are imitated. The
// paths are meant for an even-odd fill: glyphs whose boxes overlap go to
// separate drawPath calls, and within a glyph the contours of a well-made
// font do not overlap (the nonzero rule TrueType designs for then gives the
// same area). A run of up to 256 glyphs that do not overlap is one call;
// longer runs take one call per 256 glyphs.
// properties is accepted for the raster output's sake and not needed by
// outlines. Nothing is drawn for length <= 0 or a fontSize that is not a
// positive finite number. A null context, program, positions, or text with
// length > 0 raise Core::NullPointerException; a direction outside the enum
// raises Core::UnreacheableCodeException.
ORVANE_API void
drawDriverString(Core::SmartPtr<Drawing::IOutputContext> context, const char16_t* text, int length,
                 Core::SmartPtr<Drawing::FontProgram> program, Core::SmartPtr<Drawing::Brush> fill,
                 const Drawing::PointF* positions, float fontSize,
                 Drawing::ImageEncodingProperties properties, TextDirection direction);

} // namespace FreeType
