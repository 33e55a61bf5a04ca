#pragma once
// Vertical design metrics of a face, in font design units, read once per face
// file with the layer's own FreeType library (serialised by one mutex, as
// FreeType requires for face creation and destruction on a shared library).

#include "text/FamilyData.h"

#include <cstdint>
#include <optional>

namespace Gdiplus::detail {

struct DesignMetrics {
    std::uint16_t emHeight = 0;    // units per em
    std::uint16_t cellAscent = 0;  // OS/2 usWinAscent (hhea ascender without OS/2)
    std::uint16_t cellDescent = 0; // OS/2 usWinDescent (−hhea descender without OS/2)
    // hhea ascender − descender + line gap, at least ascent + descent.
    std::uint16_t lineSpacing = 0;
};

// nullopt when the file cannot be opened or is not an sfnt font.
std::optional<DesignMetrics> designMetrics(const FaceEntry& face);

} // namespace Gdiplus::detail
