/*
 * Converts both ways through single code points. From UTF-8, classifyLead() gives the length of a
 * sequence and the limits of its second byte, the loop gathers the bits, and appendCodePoint()
 * writes one or two units. From UTF-16, surrogate pairs are joined first and appendUtf8() writes
 * one to four bytes.
 */
#include "unicode/Utf8.h"

#include <cstdint>

namespace Plenzo::Unicode {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Expects a value up to U+10FFFF that is no surrogate, which the ranges of classifyLead() ensure.
// Above U+FFFF it writes a pair: U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
void appendCodePoint(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

// Lead byte: how many continuation bytes follow and the allowed range of the
// first of them (the ranges exclude overlong forms, surrogates and values
// above U+10FFFF). Returns false for a byte that cannot start a sequence.
bool classifyLead(std::uint8_t lead, int& continuations, std::uint8_t& low, std::uint8_t& high) {
    low = 0x80;
    high = 0xBF;
    // 0xC0 and 0xC1 fall through to the last branch, as they could only begin overlong forms of
    // ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead == 0xE0) {
        continuations = 2;
        low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        continuations = 2;
    } else if (lead == 0xED) {
        continuations = 2;
        high = 0x9F;
    } else if (lead == 0xF0) {
        continuations = 3;
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        continuations = 3;
    } else if (lead == 0xF4) {
        continuations = 3;
        high = 0x8F;
    } else {
        return false;
    }
    return true;
}

// Doesn't check for surrogates; the caller replaces lone ones first. Example: U+20AC becomes E2 82
// AC.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        int continuations = 0;
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (!classifyLead(lead, continuations, low, high)) {
            out += kReplacement;
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes.
        std::uint32_t cp = lead & (0x3Fu >> continuations);
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < continuations; ++k, ++j) {
            if (j >= n) {
                complete = false;
                break;
            }
            const auto b = static_cast<std::uint8_t>(utf8[j]);
            // Only the first continuation byte has a narrowed range; later ones may be anything
            // from 0x80 to 0xBF.
            const std::uint8_t lo = k == 0 ? low : std::uint8_t{0x80};
            const std::uint8_t hi = k == 0 ? high : std::uint8_t{0xBF};
            if (b < lo || b > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if (complete) {
            appendCodePoint(out, cp);
        } else {
            // The bytes i..j-1 form the maximal valid prefix: one replacement.
            out += kReplacement;
        }
        // j is at least i + 1, so the loop always advances. A byte that broke a sequence is not
        // consumed but read again as a lead: E2 82 41 gives U+FFFD and then "A".
        i = j;
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    // Only a lower bound, since one unit may need three bytes; the string grows as required.
    out.reserve(utf16.size());
    const std::size_t n = utf16.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = utf16[i];
        // The pair test has to come before the lone surrogate test, which would also match a valid
        // high half. D83D DE00 joins to 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const std::uint32_t cp = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                     (static_cast<std::uint32_t>(utf16[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            // Skips the low half, which would otherwise be taken for a lone surrogate on the next
            // pass.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string utf8FromUtf16(const char16_t* utf16) {
    // Constructing a string_view from a null pointer is undefined, hence the test.
    return utf16 != nullptr ? utf8FromUtf16(std::u16string_view(utf16)) : std::string();
}

} // namespace Plenzo::Unicode
