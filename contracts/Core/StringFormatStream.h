#pragma once

#include "Core/String.h"
#include "Core/VariantArray.h"

namespace Core {

// Fills a pattern's "{0}", "{1}", ... placeholders with the values streamed
// into it, in order. A placeholder without a value stays as written; "{{" is
// a literal brace.
class ORVANE_API StringFormatStream {
public:
    explicit StringFormatStream(const String& pattern);

    StringFormatStream& operator<<(const VariantArray& values);
    StringFormatStream& operator<<(const String& value);
    StringFormatStream& operator<<(short value);
    StringFormatStream& operator<<(int value);
    StringFormatStream& operator<<(float value);

    String getString() const;

private:
    String pattern;
    VariantArray arguments;
};

} // namespace Core
