#pragma once

namespace Drawing {

// How the font library and its renderers read UTF-16 text: one character per
// unit, except that a high surrogate followed by a low surrogate is one
// character (one glyph) spanning both units. A surrogate without its partner
// is a character of its own that no font maps (it draws and advances as the
// font's .notdef glyph).
struct CodePointAt {
    char32_t codePoint = 0;
    int units = 1; // 1, or 2 for a surrogate pair
};

// The character that starts at text[index]; index must lie in [0, length).
inline CodePointAt codePointAt(const char16_t* text, int length, int index) {
    const char16_t unit = text[index];
    if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < length) {
        const char16_t next = text[index + 1];
        if (next >= 0xDC00 && next <= 0xDFFF) {
            const char32_t high = static_cast<char32_t>(unit - 0xD800);
            const char32_t low = static_cast<char32_t>(next - 0xDC00);
            return {0x10000 + (high << 10) + low, 2};
        }
    }
    return {unit, 1};
}

} // namespace Drawing
