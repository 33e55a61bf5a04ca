#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace Drawing::GDIPLUS {

// A float truncated toward zero to a whole unit, or nothing when the value is
// not finite or does not fit an int (a plain cast would be undefined there).
inline std::optional<int> truncateToInt(float value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const float truncated = std::trunc(value);
    // 2^31 is exactly representable; every float below it fits.
    if (truncated < -2147483648.0f || truncated >= 2147483648.0f) {
        return std::nullopt;
    }
    return static_cast<int>(truncated);
}

} // namespace Drawing::GDIPLUS
