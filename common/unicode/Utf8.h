#pragma once
// UTF-8 against UTF-16, the one converter of the Core runtime (String) and of
// the platform layer (WCHAR names against fontconfig's and CUPS's strings).
// Malformed input never fails: every maximal subpart of an ill-formed UTF-8
// sequence (a stray continuation byte, a truncated or overlong sequence, an
// encoded surrogate, a value above U+10FFFF) becomes one U+FFFD, as the
// Unicode Standard recommends for conversions and as the WHATWG decoders do;
// a UTF-16 surrogate without its partner becomes U+FFFD as well.

#include <string>
#include <string_view>

namespace Plenzo::Unicode {

std::u16string utf16FromUtf8(std::string_view utf8);

std::string utf8FromUtf16(std::u16string_view utf16);
// A NUL-terminated string (the Windows API's LPCWSTR); NULL gives "".
std::string utf8FromUtf16(const char16_t* utf16);

} // namespace Plenzo::Unicode
