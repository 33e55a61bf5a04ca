/*
 * Converts text between UTF-16 and UTF-8 one code point at a time, putting U+FFFD in place of
 * malformed input instead of failing. Each direction decodes a code point in its loop, then hands
 * it to the append helper for the output encoding. The helpers check nothing, so the loops must
 * settle validity first. No state is kept between calls.
 */
#include "WideText.h"

namespace Gdiplus::detail::printing {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example, 0x20AC gives 0xE2 0x82 0xAC: the top four bits go in the lead byte, then
        // six bits in each continuation byte.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Removing 0x10000 leaves 20 bits, ten per surrogate: 0x1F600 becomes 0xF600, giving
        // 0xD83D 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

} // namespace

std::string toUtf8(LPCWSTR text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const WCHAR* p = text; *p != 0; ++p) {
        const char32_t unit = *p;
        // Reading p[1] stays within the string because *p is not the terminator; a high surrogate
        // at the very end sees 0 there and fails the test.
        if (unit >= 0xD800 && unit < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            const char32_t low = *++p;
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (unit >= 0xD800 && unit < 0xE000) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07u;
        } else {
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(utf8[at]) & 0x3Fu);
        }
        if (!valid) {
            // Resynchronise at the next byte.
            appendUtf16(out, kReplacement);
            // Skips the lead byte alone, so continuation bytes after it are examined again as
            // leads: a trailing 0xE2 0x82 gives two U+FFFD.
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Smallest code point allowed for each sequence length, indexed by extra. It rejects
        // overlong forms: 0xC0 0x80 decodes to 0, below 0x80, and becomes a single U+FFFD.
        const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        const bool scalar = c >= minimum[extra] && c <= 0x10FFFF && (c < 0xD800 || c >= 0xE000);
        appendUtf16(out, scalar ? c : kReplacement);
    }
    return out;
}

} // namespace Gdiplus::detail::printing
