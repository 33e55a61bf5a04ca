/*
 * Parses a signed decimal integer, ignoring blanks around it; value is written only on success.
 */
#include "Core/Format.h"

#include <cstdint>
#include <limits>

namespace Core::Format {

bool parseInt(const String& text, int& value) {
    String trimmed(text);
    trimmed.trim();
    const int n = trimmed.length();
    int i = 0;
    bool negative = false;
    if (i < n && (trimmed.charAt(i) == u'+' || trimmed.charAt(i) == u'-')) {
        negative = trimmed.charAt(i) == u'-';
        ++i;
    }
    if (i == n) {
        return false;
    }
    // Accumulate the magnitude in 64 bits; stop as soon as it cannot fit.
    std::int64_t magnitude = 0;
    // One more than the largest int, because the smallest int has that magnitude: with 32 bits
    // "-2147483648" is accepted and "2147483648" is refused after the loop. Checking after each
    // digit also keeps the 64-bit sum from overflowing on long input.
    constexpr std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    for (; i < n; ++i) {
        const char16_t c = trimmed.charAt(i);
        if (c < u'0' || c > u'9') {
            return false;
        }
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit) {
            return false;
        }
    }
    if (!negative && magnitude == limit) {
        return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace Core::Format
