#pragma once

#include "Core/String.h"

#include <variant>
#include <vector>

namespace Core {

// Ordered arguments for message and log patterns ("{0}", "{1}", ...).
class ORVANE_API VariantArray {
public:
    using Value = std::variant<String, int, float>;

    VariantArray() = default;

    VariantArray& add(const String& value);
    // UTF-8 text; a null pointer adds "(null)".
    VariantArray& add(const char* value);
    VariantArray& add(int value);
    VariantArray& add(float value);
    template <class T> VariantArray& operator<<(const T& value) { return add(value); }

    int size() const noexcept { return static_cast<int>(values.size()); }
    const Value& at(int index) const { return values.at(static_cast<std::size_t>(index)); }
    // The value as text: floats in the shortest form that reads back the same.
    String toString(int index) const;

private:
    std::vector<Value> values;
};

} // namespace Core
