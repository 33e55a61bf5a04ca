#pragma once
// The object behind GpPen*: a solid-colour pen. Width is in the pen's unit
// (UnitWorld: world units, transformed with world × page); dash lengths and the
// dash offset are in multiples of the width.

#include "platform/GdiplusEnums.h"
#include "platform/GdiplusGpTypes.h"

#include <vector>

namespace Gdiplus {

class GpPen {
public:
    ARGB color = 0xFF000000;
    REAL width = 1.0f;
    Unit unit = UnitWorld;
    LineCap startCap = LineCapFlat;
    LineCap endCap = LineCapFlat;
    DashCap dashCap = DashCapFlat;
    LineJoin lineJoin = LineJoinMiter;
    REAL miterLimit = 10.0f;
    DashStyle dashStyle = DashStyleSolid;
    std::vector<REAL> dashes; // DashStyleCustom entries, > 0
    REAL dashOffset = 0.0f;
    PenAlignment alignment = PenAlignmentCenter;

    // The dash pattern in force (preset styles expanded), in pen widths; empty
    // for solid.
    std::vector<REAL> dashPattern() const;
};

} // namespace Gdiplus
