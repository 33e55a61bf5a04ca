#pragma once

#include "FreeType/DrawDriverString.h"

namespace FreeType {

// A turn of the page plane by a multiple of 90 degrees, x towards y (y points
// down, so a quarter turn is clockwise on the page): the vector (x, y) becomes
// (xx * x + xy * y, yx * x + yy * y).
struct QuarterTurn {
    double xx, xy, yx, yy;
};

// Indexed by TextDirection. Shared by every drawing of the FreeType route,
// paths and kept glyph coverage alike, so that both place glyphs alike.
constexpr QuarterTurn kQuarterTurns[] = {
    {1.0, 0.0, 0.0, 1.0},   // 0: as laid out
    {0.0, -1.0, 1.0, 0.0},  // 1: +x becomes +y (down the page)
    {-1.0, 0.0, 0.0, -1.0}, // 2: upside down
    {0.0, 1.0, -1.0, 0.0},  // 3: +x becomes -y (up the page)
};

} // namespace FreeType
