/*
 * Gives the sink interface's defaulted destructor its out-of-line definition.
 */
#include "Fonts/GlyphOutlineSink.h"

namespace Drawing {

GlyphOutlineSink::~GlyphOutlineSink() = default;

} // namespace Drawing
