#pragma once
// Geometry that pens add around a path.

#include "pens/GpPen.h"

namespace Gdiplus::detail {

// How far a stroke with pen reaches beyond the outline, in the pen's units
// (half the width; at least half a unit for hairline pens).
REAL penBoundsInflation(const GpPen& pen);

} // namespace Gdiplus::detail
