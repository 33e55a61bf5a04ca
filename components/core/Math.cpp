/*
 * Single-precision square root; a negative value gives NaN, not an exception.
 */
#include "Core/Math.h"

#include <cmath>

namespace Core::Math {

float sqrt(float value) {
    return std::sqrt(value);
}

} // namespace Core::Math
