#pragma once
// What the demo's two programs share to read their arguments and write
// their pictures.

#include "Core/IO/FileStream.h"
#include "Core/SmartPtr.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace Demo {

// A whole argument as a finite number.
inline bool parseNumber(const char* text, double& value) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A new (or emptied) file at path as a stream.
inline Core::SmartPtr<Core::IO::Stream> createFile(const std::string& path) {
    return Core::SmartPtr<Core::IO::Stream>(
        new Core::IO::FileStream(Core::String(path.c_str()), Core::IO::FileStream::Create));
}

} // namespace Demo
