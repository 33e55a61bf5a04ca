/*
 * Declares the exported single-precision square root of the runtime.
 */
#pragma once

#include "Core/Export.h"

namespace Core::Math {

ORVANE_API float sqrt(float value);

} // namespace Core::Math
