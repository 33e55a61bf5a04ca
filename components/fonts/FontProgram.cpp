/*
 * Supplies the answers of a program that overrides nothing: glyph index 0 for each lookup, no
 * synthesis, and false without touching the sink.
 */
#include "Fonts/FontProgram.h"

namespace Drawing {

FontProgram::~FontProgram() = default;

unsigned int FontProgram::getGlyphIndex(char32_t) const {
    return 0;
}

unsigned int FontProgram::getGlyphIndexByName(const char*) const {
    return 0;
}

int FontProgram::getSynthesis() const {
    return SynthesisNone;
}

bool FontProgram::decomposeGlyph(unsigned int, int, GlyphOutlineSink&) const {
    return false;
}

} // namespace Drawing
