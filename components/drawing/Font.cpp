/*
 * Builds a font description by storing family, size, style and weight as passed.
 */
#include "Drawing/Font.h"

namespace Drawing {

Font::Font(const Core::String& fontFamily, float fontSize, FontStyle fontStyle,
           FontWeight fontWeight)
    : family(fontFamily), size(fontSize), style(fontStyle), weight(fontWeight) {}

Font::~Font() = default;

} // namespace Drawing
