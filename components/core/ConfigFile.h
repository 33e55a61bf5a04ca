#pragma once

#include "Core/String.h"

#include <map>
#include <optional>
#include <string>

namespace Core::detail {

using ConfigValues = std::map<String, String>;

// Reads "key = value" lines (UTF-8). Key and value are trimmed; a line whose
// first non-blank character is '#' is a comment; lines without '=' are
// ignored; a later line overrides an earlier one with the same key.
// Returns nothing, with errno set, when the file cannot be read.
std::optional<ConfigValues> readConfigFile(const std::string& path);

} // namespace Core::detail
