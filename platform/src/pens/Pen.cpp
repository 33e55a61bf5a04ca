// The pen object: its dash pattern in force and how far it reaches.

#include "pens/GpPen.h"
#include "pens/PenGeometry.h"

#include <algorithm>

namespace Gdiplus {

std::vector<REAL> GpPen::dashPattern() const {
    switch (dashStyle) {
    case DashStyleSolid:
        return {};
    case DashStyleDash:
        return {3.0f, 1.0f};
    case DashStyleDot:
        return {1.0f, 1.0f};
    case DashStyleDashDot:
        return {3.0f, 1.0f, 1.0f, 1.0f};
    case DashStyleDashDotDot:
        return {3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    case DashStyleCustom:
        return dashes;
    }
    return {};
}

namespace detail {

REAL penBoundsInflation(const GpPen& pen) {
    return std::max(pen.width, 1.0f) / 2.0f;
}

} // namespace detail

} // namespace Gdiplus
