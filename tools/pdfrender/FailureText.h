#pragma once

#include <exception>
#include <string>

namespace PdfRender {

// An exception's message for the tool's error lines, never empty.
inline std::string describe(const std::exception& e) {
    const char* what = e.what();
    return what != nullptr && *what != '\0' ? what : "unknown failure";
}

} // namespace PdfRender
