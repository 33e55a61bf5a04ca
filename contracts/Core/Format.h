#pragma once

#include "Core/String.h"

namespace Core::Format {

// True, with the value, when the whole text (surrounding white space allowed)
// is a decimal integer that fits an int; false and value untouched otherwise.
ORVANE_API bool parseInt(const String& text, int& value);

} // namespace Core::Format
