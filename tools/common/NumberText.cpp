/*
 * Reads numbers with from_chars, which ignores the locale, into a local variable and copies it to
 * the caller's only after the checks have passed, so a refused text leaves the old value in place.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace Tools {

namespace {

// from_chars reads no sign but "-"; pdftocairo's arguments may carry "+".
std::string_view withoutPlus(std::string_view text) {
    // "+4" becomes "4". A lone "+" and "+-1" keep their plus, which from_chars then refuses;
    // without the second test "+-1" would read as -1.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

bool readNumber(std::string_view text, double& value) {
    text = withoutPlus(text);
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars also accepts "inf" and "nan", hence isfinite; for "1x" it stops early and ptr
    // differs from end.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readNumber(std::string_view text, double low, double high, double& value) {
    double v = 0.0;
    if (!readNumber(text, v) || v < low || v > high) {
        return false;
    }
    value = v;
    return true;
}

bool readInteger(std::string_view text, int low, int high, int& value) {
    text = withoutPlus(text);
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high) {
        return false;
    }
    value = v;
    return true;
}

} // namespace Tools
