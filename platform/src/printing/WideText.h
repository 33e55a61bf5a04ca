#pragma once
// UTF-16 (the Windows API's strings) to and from UTF-8 (CUPS's strings).
// Invalid sequences become U+FFFD.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

namespace Gdiplus::detail::printing {

// NULL gives an empty string.
std::string toUtf8(LPCWSTR text);
std::u16string toUtf16(std::string_view utf8);

} // namespace Gdiplus::detail::printing
