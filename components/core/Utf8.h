#pragma once

#include <string>
#include <string_view>

namespace Core::Detail {

// UTF-8 to UTF-16. Every maximal ill-formed subsequence (a stray continuation
// byte, a truncated or overlong sequence, an encoded surrogate, a value above
// U+10FFFF) becomes one U+FFFD, as Unicode recommends for conversions.
std::u16string utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8. A surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace Core::Detail
