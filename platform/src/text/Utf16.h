#pragma once
// UTF-16 (the flat API's and the Windows API's WCHAR strings) against UTF-8
// (fontconfig's and CUPS's strings), through the converter the Core runtime
// uses too, and the platform's own rule for cutting UTF-16 text to a length.
// A name that cannot be spelled (malformed input becomes U+FFFD) simply
// matches no family.

#include "unicode/Utf8.h"

#include <cstddef>
#include <string_view>

namespace Gdiplus::detail {

using Plenzo::Unicode::utf16FromUtf8;
using Plenzo::Unicode::utf8FromUtf16;

// Length of the longest prefix of text of at most maxUnits code units that
// does not end between the two halves of a surrogate pair.
std::size_t prefixUnits(std::u16string_view text, std::size_t maxUnits);

} // namespace Gdiplus::detail
