#pragma once

#include <cstdint>

namespace Drawing {

// Vertical metrics of a font program in its design units.
struct FontMetrics {
    std::int32_t unitsPerEm = 1000; // never 0
    std::int32_t ascender = 0;      // above the baseline, positive
    std::int32_t descender = 0;     // below the baseline, negative
    std::int32_t lineGap = 0;
};

} // namespace Drawing
