/*
 * Fills numbered placeholders in a single pass from left to right, copying everything else
 * through.
 */
#include "PatternFormat.h"

namespace Core::detail {
namespace {

// Reads "{digits}" at text[open]. Returns the position after '}' and the
// index, or 0 when no well-formed placeholder starts there.
std::size_t readPlaceholder(const std::u16string& text, std::size_t open, long& index) {
    std::size_t i = open + 1;
    long value = 0;
    bool digits = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Tested before the multiplication, so value never exceeds 10,000,009 and cannot overflow
        // a long, however many digits follow.
        if (value > 1'000'000) {
            return 0; // no argument list is that long
        }
        value = value * 10 + (text[i] - u'0');
        digits = true;
        ++i;
    }
    if (!digits || i >= text.size() || text[i] != u'}') {
        return 0;
    }
    index = value;
    return i + 1;
}

} // namespace

String formatPattern(const String& pattern, const VariantArray& arguments) {
    const std::u16string& text = pattern.str();
    String out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c != u'{') {
            out += c;
            ++i;
            continue;
        }
        // Checked before the placeholder, so "{{0}" comes out as "{0}" and not as an argument in
        // braces.
        if (i + 1 < text.size() && text[i + 1] == u'{') {
            out += u'{';
            i += 2;
            continue;
        }
        long index = 0;
        const std::size_t next = readPlaceholder(text, i, index);
        // Argument text goes straight to the output and is not scanned again, so braces inside it
        // stay. Otherwise just the brace is copied, and the characters after it follow as ordinary
        // text.
        if (next != 0 && index < arguments.size()) {
            out += arguments.toString(static_cast<int>(index));
            i = next;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace Core::detail
