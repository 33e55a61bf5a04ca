#pragma once

#include <cstdint>
#include <vector>

namespace FontsTests {

// The bytes of a minimal TrueType font made for a test: 1000 units per em,
// ascender 800, descender -200, no name, kern or OS/2 table. Glyph 0
// (.notdef) is empty with advance 500; glyph 1 is the square (100, 0) to
// (500, 700) with advance 600, mapped from `code` by one cmap subtable
// (format 4) under the given platform and encoding (3, 1 Unicode; 3, 0
// Windows symbol).
std::vector<std::uint8_t> tinyTrueTypeFont(std::uint16_t platformId, std::uint16_t encodingId,
                                           std::uint16_t code);

} // namespace FontsTests
