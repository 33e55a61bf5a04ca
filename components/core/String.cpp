/*
 * Implements a string over UTF-16 code units held in one std::u16string. Every index and length
 * counts units, so a character outside the BMP takes two. UTF-8 is converted on the way in and
 * out, and the methods in between work on units alone. The trimming, inserting, replacing and
 * appending methods change the object and return it for chaining, while the case and substring
 * methods return a new string. Positions out of range are clamped or answered with 0 or -1.
 */
#include "Core/String.h"

#include "CaseMapping.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace Core {
namespace {

int sign(int value) noexcept {
    return (value > 0) - (value < 0);
}

// Takes 64 bits so that a caller can pass a sum of two ints without overflow.
int clampIndex(std::int64_t index, int length) noexcept {
    return static_cast<int>(std::clamp<std::int64_t>(index, 0, length));
}

} // namespace

String::String(const char16_t* source) : text(source != nullptr ? source : u"") {}

// A negative count means that source ends at its first zero unit. Otherwise exactly count units
// are read, zeros included, so source must hold that many. A null source gives an empty string
// whatever the count.
String::String(const char16_t* source, int count) {
    if (source == nullptr) {
        return;
    }
    if (count < 0) {
        text = source;
    } else {
        text.assign(source, static_cast<std::size_t>(count));
    }
}

String::String(std::u16string source) noexcept : text(std::move(source)) {}

String::String(std::u16string_view source) : text(source) {}

String::String(const char* utf8)
    : text(utf8 != nullptr ? Plenzo::Unicode::utf16FromUtf8(utf8) : std::u16string()) {}

String String::fromUtf8(std::string_view utf8) {
    return String(Plenzo::Unicode::utf16FromUtf8(utf8));
}

std::string String::toUtf8() const {
    return Plenzo::Unicode::utf8FromUtf16(text);
}

// Returns 0 outside the string; a zero unit stored in the text looks the same to the caller.
char16_t String::charAt(int index) const noexcept {
    if (index < 0 || index >= length()) {
        return 0;
    }
    return text[static_cast<std::size_t>(index)];
}

// Orders by unit value, not by language. Surrogates therefore sort below U+E000 to U+FFFF,
// although the characters they encode are higher.
int String::compare(const String& other) const noexcept {
    return sign(text.compare(other.text));
}

int String::compareNoCase(const String& other) const noexcept {
    const std::size_t common = std::min(text.size(), other.text.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t a = detail::toLowerUnit(text[i]);
        const char16_t b = detail::toLowerUnit(other.text[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    // All common units match, so the shorter string comes first: "ab" against "ABC" gives -1.
    if (text.size() == other.text.size()) {
        return 0;
    }
    return text.size() < other.text.size() ? -1 : 1;
}

int String::find(const String& what, int from) const noexcept {
    const int start = std::max(from, 0);
    // A start equal to the length is let through, so an empty search string is found there, at the
    // end.
    if (start > length()) {
        return -1;
    }
    const std::size_t at = text.find(what.text, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

// A negative count means up to the end. The end is worked out from the unclamped start, so a
// negative start uses up part of the count: on "hello", start -2 and count 4 give the end 2 and
// the result "he".
String String::subString(int start, int count) const {
    const int len = length();
    const std::int64_t end64 =
        count < 0 ? len : static_cast<std::int64_t>(start) + static_cast<std::int64_t>(count);
    const int first = clampIndex(start, len);
    const int last = clampIndex(end64, len);
    if (last <= first) {
        return String();
    }
    return String(
        text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
}

String String::toLower() const {
    std::u16string out(text);
    // Each unit maps to exactly one unit, so the length cannot change; the same holds for toUpper.
    std::transform(out.begin(), out.end(), out.begin(), detail::toLowerUnit);
    return String(std::move(out));
}

String String::toUpper() const {
    std::u16string out(text);
    std::transform(out.begin(), out.end(), out.begin(), detail::toUpperUnit);
    return String(std::move(out));
}

String& String::trim() {
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    // Stopping at first keeps last from passing it when the text is all white space; the length is
    // then 0 and the string becomes empty.
    while (last > first && isSpace(text[last - 1])) {
        --last;
    }
    text = text.substr(first, last - first);
    return *this;
}

// A negative index inserts at the front, one past the length appends.
String& String::insert(int index, const String& what) {
    text.insert(static_cast<std::size_t>(clampIndex(index, length())), what.text);
    return *this;
}

String& String::replaceAll(const String& what, const String& with) {
    // An empty search string would match at from without moving it, and the loop would never end.
    if (what.text.empty()) {
        return *this;
    }
    // The result is built apart from text, so what and with may be this same string. Replacements
    // are not searched again: "aaa" with "aa" replaced by "b" gives "ba".
    std::u16string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(what.text, from);
        if (at == std::u16string::npos) {
            break;
        }
        out.append(text, from, at - from);
        out += with.text;
        from = at + what.text.size();
    }
    out.append(text, from, std::u16string::npos);
    text = std::move(out);
    return *this;
}

String& String::operator+=(char16_t c) {
    text += c;
    return *this;
}

String& String::operator+=(const String& other) {
    text += other.text;
    return *this;
}

bool String::isSpace(char16_t c) noexcept {
    // The White_Space property of Unicode, all of which lies in the BMP.
    switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Upper case means that lowering changes the unit, so the answer follows the mapping used by
// toLower.
bool String::isUpper(char16_t c) noexcept {
    return detail::toLowerUnit(c) != c;
}

// Decides by range: ASCII exactly, then Latin-1, then the table. No table range includes
// surrogates, so characters outside the BMP do not count.
bool String::isAlfaNumeric(char16_t c) noexcept {
    if (c < 0x80) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    if (c < 0x100) {
        // The two exclusions are the multiplication and division signs, which sit among the
        // accented letters.
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    }
    // Letter blocks of the common scripts; approximate at their edges, where
    // a few signs share a block with the letters.
    struct Range {
        char16_t first;
        char16_t last;
    };
    static constexpr Range kLetterRanges[] = {
        {0x0100, 0x024F},                                     // Latin Extended-A and -B
        {0x0386, 0x0386}, {0x0388, 0x03FF},                   // Greek
        {0x0400, 0x0481}, {0x048A, 0x052F},                   // Cyrillic
        {0x0531, 0x0556}, {0x0561, 0x0587},                   // Armenian
        {0x05D0, 0x05EA},                                     // Hebrew
        {0x0620, 0x064A}, {0x0660, 0x0669}, {0x0671, 0x06D3}, // Arabic letters and digits
        {0x0904, 0x0939}, {0x0966, 0x096F},                   // Devanagari letters and digits
        {0x0E01, 0x0E30}, {0x0E50, 0x0E59},                   // Thai
        {0x1E00, 0x1FFF},                   // Latin Extended Additional, Greek Extended
        {0x3041, 0x3096}, {0x30A1, 0x30FA}, // Hiragana, Katakana
        {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, // CJK ideographs
        {0xAC00, 0xD7A3},                   // Hangul syllables
        {0xFF10, 0xFF19}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}, // full-width
    };
    return std::any_of(std::begin(kLetterRanges), std::end(kLetterRanges),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

} // namespace Core
