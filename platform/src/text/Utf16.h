#pragma once
// UTF-16 (the flat API's and the Windows API's WCHAR strings) against UTF-8
// (fontconfig's and CUPS's strings).
// Malformed input never fails: a lone surrogate or a bad byte sequence becomes
// U+FFFD, so a name that cannot be spelled simply matches no family.

#include <string>
#include <string_view>

namespace Gdiplus::detail {

std::string utf8FromUtf16(std::u16string_view text);
// A NUL-terminated string (the Windows API's LPCWSTR); NULL gives "".
std::string utf8FromUtf16(const char16_t* text);
std::u16string utf16FromUtf8(std::string_view text);

// Length of the longest prefix of text of at most maxUnits code units that
// does not end between the two halves of a surrogate pair.
std::size_t prefixUnits(std::u16string_view text, std::size_t maxUnits);

} // namespace Gdiplus::detail
