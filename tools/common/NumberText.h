#pragma once
// Numbers written as command-line arguments: the whole text must be the
// number (no blanks, no trailing characters), an optional "+" before it.

#include <string_view>

namespace Tools {

// A finite decimal number.
bool readNumber(std::string_view text, double& value);

// A finite number from low to high.
bool readNumber(std::string_view text, double low, double high, double& value);

// A whole number from low to high, written without a fraction.
bool readInteger(std::string_view text, int low, int high, int& value);

} // namespace Tools
