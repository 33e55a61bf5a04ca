/*
 * Holds a list of strings, ints and floats for message formatting. The add overloads append and
 * return the array for chaining, and a value becomes text only when toString asks for it.
 */
#include "Core/VariantArray.h"

#include <charconv>
#include <string>
#include <type_traits>

namespace Core {
namespace {

String numberText(int value) {
    return String(std::to_string(value).c_str());
}

// Shortest text that reads back as the same float: 0.1f is "0.1", not the
// "0.100000001" of a fixed precision.
String numberText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length has to come from result.ptr.
    return String::fromUtf8(
        std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

} // namespace

VariantArray& VariantArray::add(const String& value) {
    values.emplace_back(value);
    return *this;
}

VariantArray& VariantArray::add(const char* value) {
    // A null pointer still takes a place, so later arguments keep their numbers.
    values.emplace_back(String(value != nullptr ? value : "(null)"));
    return *this;
}

VariantArray& VariantArray::add(int value) {
    values.emplace_back(value);
    return *this;
}

VariantArray& VariantArray::add(float value) {
    values.emplace_back(value);
    return *this;
}

String VariantArray::toString(int index) const {
    return std::visit(
        [](const auto& value) -> String {
            // The choice is made at compile time because numberText has no overload for a String.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, String>) {
                return value;
            } else {
                return numberText(value);
            }
        },
        at(index));
}

} // namespace Core
