#pragma once

#include "Drawing/Color.h"

#include <cstdint>

namespace DrawingTests {

// An RGB color from int literals (the constructor takes bytes).
inline Core::SmartPtr<Drawing::RGBColor> rgb(int r, int g, int b) {
    return Core::makeSmart<Drawing::RGBColor>(
        static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

} // namespace DrawingTests
