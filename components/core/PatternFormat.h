#pragma once

#include "Core/String.h"
#include "Core/VariantArray.h"

namespace Core::detail {

// Replaces "{n}" (n decimal) with the text of arguments[n]. A placeholder
// whose n has no argument, or that is not well formed, stays as written;
// "{{" gives one literal brace. Arguments may be used any number of times.
String formatPattern(const String& pattern, const VariantArray& arguments);

} // namespace Core::detail
