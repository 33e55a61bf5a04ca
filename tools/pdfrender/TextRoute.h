#pragma once

#include "Fonts/FontProgram.h"

namespace PdfRender {

// Which of its two text routes the output context's drawText takes for a
// font program: the FreeType route fills the program's outlines like paths,
// at one size and in quarter-turn directions only; driver strings draw a
// system font under the full matrix. The rule is the output context's: a
// document's program that FreeType can draw, or a system font that is not
// TrueType (or any, when the configuration value DrawTTFWithFreetype is set),
// goes the FreeType way.
enum class TextRoute {
    FreeType,
    DriverString,
};

TextRoute textRouteOf(const Drawing::FontProgram& program);

} // namespace PdfRender
