#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

namespace Drawing::GDIPLUS {

// An opacity as an alpha byte: the opacity times 255 in double precision,
// truncated toward zero, its low eight bits kept (0.5 gives 127, 1 gives 255).
// Opacities outside [0, 1] are not clamped; non-finite ones give 0.
inline BYTE alphaFromOpacity(float opacity) {
    const double product = static_cast<double>(opacity) * 255.0;
    if (!(product > -9.0e18 && product < 9.0e18)) {
        return 0;
    }
    return static_cast<BYTE>(static_cast<std::int64_t>(product) & 0xFF);
}

} // namespace Drawing::GDIPLUS
