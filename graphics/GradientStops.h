#pragma once

#include "Core/SmartPtr.h"
#include "Drawing/GradientBrush.h"
#include "platform/Gdiplus.h"

#include <vector>

namespace Drawing::GDIPLUS {

// A preset blend as GDI+ takes it: one colour per position.
struct PresetBlend {
    std::vector<Gdiplus::Color> colors;
    std::vector<REAL> positions;

    int count() const { return static_cast<int>(positions.size()); }
};

} // namespace Drawing::GDIPLUS
