#pragma once

#include "Core/Exception.h"
#include "Core/String.h"

namespace Drawing::detail {

// A request the font library refuses (font bytes that are no font, a font
// library that cannot start). The Core message table has no numbers for the
// font library's own failures, so the exception carries its English text
// itself and message number 0.
class FontLibraryError final : public Core::Exception {
public:
    explicit FontLibraryError(const char* text);
    explicit FontLibraryError(Core::String text);
    Core::String getMessage() const override;

private:
    Core::String text;
};

// Records the throw site, logs and throws a FontLibraryError: the one way the
// font library reports a refusal.
[[noreturn]] void raiseFontLibraryError(Core::String text, const char* sourceUnit, int line);

} // namespace Drawing::detail
