#pragma once

namespace Core::detail {

// Simple one-to-one case mappings of the letters the runtime knows: ASCII,
// Latin-1, Latin Extended-A, the basic Greek and Cyrillic alphabets and the
// full-width Latin letters. Anything else maps to itself. Mappings that would
// change the length (German sharp s to "SS") are not made.
char16_t toLowerUnit(char16_t c) noexcept;
char16_t toUpperUnit(char16_t c) noexcept;

} // namespace Core::detail
