/*
 * Carries the message text inside the exception and throws it; raiseFontLibraryError passes on its
 * caller's source unit and line, so the caller is recorded as the throw site.
 */
#include "FontLibraryError.h"

#include <utility>

namespace Drawing::detail {

FontLibraryError::FontLibraryError(const char* message) : text(message) {}

FontLibraryError::FontLibraryError(Core::String message) : text(std::move(message)) {}

Core::String FontLibraryError::getMessage() const {
    return text;
}

void raiseFontLibraryError(Core::String text, const char* sourceUnit, int line) {
    Core::raise(FontLibraryError(std::move(text)), sourceUnit, line);
}

} // namespace Drawing::detail
