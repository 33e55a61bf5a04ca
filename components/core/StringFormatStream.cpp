/*
 * Collects arguments for a pattern through chained << calls and formats only in getString. The
 * order of the calls sets the placeholder numbers, and getString can be called again after more
 * values are added.
 */
#include "Core/StringFormatStream.h"

#include "PatternFormat.h"

namespace Core {

StringFormatStream::StringFormatStream(const String& text) : pattern(text) {}

StringFormatStream& StringFormatStream::operator<<(const VariantArray& values) {
    for (int i = 0; i < values.size(); ++i) {
        // Appends the elements one by one with their own types, so an array of three takes three
        // placeholder numbers.
        std::visit([this](const auto& value) { arguments.add(value); }, values.at(i));
    }
    return *this;
}

StringFormatStream& StringFormatStream::operator<<(const String& value) {
    arguments.add(value);
    return *this;
}

StringFormatStream& StringFormatStream::operator<<(short value) {
    arguments.add(static_cast<int>(value));
    return *this;
}

StringFormatStream& StringFormatStream::operator<<(int value) {
    arguments.add(value);
    return *this;
}

StringFormatStream& StringFormatStream::operator<<(float value) {
    arguments.add(value);
    return *this;
}

String StringFormatStream::getString() const {
    return detail::formatPattern(pattern, arguments);
}

} // namespace Core
