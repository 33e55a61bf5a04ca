// Cutting UTF-16 text to a length.

#include "text/Utf16.h"

namespace Gdiplus::detail {
namespace {

bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

std::size_t prefixUnits(std::u16string_view text, std::size_t maxUnits) {
    if (text.size() <= maxUnits) {
        return text.size();
    }
    std::size_t n = maxUnits;
    // As text is longer than maxUnits, text[n] exists. For D83D DE00 cut to 1 unit, n drops to 0
    // and the pair stays whole.
    if (n > 0 && isHigh(text[n - 1]) && isLow(text[n])) {
        --n;
    }
    return n;
}

} // namespace Gdiplus::detail
