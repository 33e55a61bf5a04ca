#pragma once

#include "Core/Exception.h"
#include "Core/String.h"

namespace Drawing::detail {

// A caller's input that the drawing model refuses (a size that is negative or
// overflows, an index out of range). The Core message table has no numbers for
// the model's own checks, so the exception carries its English text itself and
// message number 0.
class ModelError final : public Core::Exception {
public:
    explicit ModelError(const char* text);
    Core::String getMessage() const override;

private:
    Core::String text;
};

// Records the throw site, logs and throws a ModelError: the one way the model
// reports a refused input.
[[noreturn]] void raiseModelError(const char* text, const char* sourceUnit, int line);

} // namespace Drawing::detail
