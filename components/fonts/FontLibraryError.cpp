#include "FontLibraryError.h"

namespace Drawing::Detail {

FontLibraryError::FontLibraryError(const char* message) : text(message) {}

Core::String FontLibraryError::getMessage() const {
    return text;
}

} // namespace Drawing::Detail
