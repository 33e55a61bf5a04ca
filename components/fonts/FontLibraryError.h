#pragma once

#include "Core/Exception.h"
#include "Core/String.h"

namespace Drawing::Detail {

// A request the font library refuses. The Core message table has no numbers
// for the font library's own failures, so the exception carries its English
// text itself and message number 0.
class FontLibraryError final : public Core::Exception {
public:
    explicit FontLibraryError(const char* text);
    Core::String getMessage() const override;

private:
    Core::String text;
};

} // namespace Drawing::Detail
