#pragma once

#include "Core/Export.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Core {

class VariantArray;

// Immutable-by-default UTF-16 text value. Indexes and lengths count UTF-16
// code units. The few in-place operations (trim, insert, replaceAll, +=) say
// so in their name and return the string itself.
class ORVANE_API String {
public:
    String() = default;
    String(const char16_t* text);
    String(const char16_t* text, int length);
    String(std::u16string text) noexcept;
    String(std::u16string_view text);
    // UTF-8 in; invalid sequences become U+FFFD.
    String(const char* utf8);
    static String fromUtf8(std::string_view utf8);

    bool empty() const noexcept { return text.empty(); }
    int length() const noexcept { return static_cast<int>(text.size()); }
    // The unit at index, or 0 when index is outside [0, length).
    char16_t charAt(int index) const noexcept;

    // Ordinal comparison: negative, 0 (equal) or positive.
    int compare(const String& other) const noexcept;
    // As compare, with ASCII and Latin-1 letters folded to lower case.
    int compareNoCase(const String& other) const noexcept;

    // Index of the first occurrence of what at or after from, or -1.
    int find(const String& what, int from = 0) const noexcept;
    // count < 0 means to the end; out-of-range parts are cut off.
    String subString(int start, int count = -1) const;
    String toLower() const;
    String toUpper() const;

    // In place: removes leading and trailing white space.
    String& trim();
    // In place: inserts what before index (clamped to [0, length]).
    String& insert(int index, const String& what);
    // In place: replaces every non-overlapping occurrence, left to right.
    String& replaceAll(const String& what, const String& with);
    String& operator+=(char16_t c);
    String& operator+=(const String& other);

    static bool isSpace(char16_t c) noexcept;
    static bool isUpper(char16_t c) noexcept;
    static bool isAlfaNumeric(char16_t c) noexcept;

    // Text of a Core message number; a placeholder text for unknown numbers.
    static String loadString(int messageNumber);
    // The message text with "{0}", "{1}", ... filled from args in order.
    static String formatS(int messageNumber);
    static String formatS(int messageNumber, const VariantArray& args);

    const char16_t* c_str() const noexcept { return text.c_str(); }
    const std::u16string& str() const noexcept { return text; }
    std::string toUtf8() const;

    friend bool operator==(const String& a, const String& b) noexcept { return a.text == b.text; }
    friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept {
        return a.text <=> b.text;
    }
    friend String operator+(String a, const String& b) { return a += b; }

private:
    std::u16string text;
};

} // namespace Core

template <> struct std::hash<Core::String> {
    std::size_t operator()(const Core::String& s) const noexcept {
        return std::hash<std::u16string>()(s.str());
    }
};
