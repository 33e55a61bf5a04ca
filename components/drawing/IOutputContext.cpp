/*
 * Defines the interface's destructor out of line, with the default behavior.
 */
#include "Drawing/IOutputContext.h"

namespace Drawing {

IOutputContext::~IOutputContext() = default;

} // namespace Drawing
