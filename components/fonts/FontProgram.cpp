#include "Fonts/FontProgram.h"

namespace Drawing {

FontProgram::~FontProgram() = default;

} // namespace Drawing
