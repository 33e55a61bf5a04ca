/*
 * Builds the exception around its own message text and hands it to Core::raise.
 */
#include "ModelError.h"

namespace Drawing::detail {

ModelError::ModelError(const char* message) : text(message) {}

Core::String ModelError::getMessage() const {
    return text;
}

void raiseModelError(const char* text, const char* sourceUnit, int line) {
    // The caller passes its own position, so the failed check is reported, not this helper.
    Core::raise(ModelError(text), sourceUnit, line);
}

} // namespace Drawing::detail
