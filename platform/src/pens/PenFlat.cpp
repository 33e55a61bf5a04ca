// Flat API of pen objects (their settings; stroking is in graphics/GraphicsStrokeFlat.cpp).

#include "core/Api.h"
#include "pens/GpPen.h"
#include "pens/PenGeometry.h"
#include "platform/GdiplusFlat.h"

#include <algorithm>
#include <memory>

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;

namespace {

bool validUnit(Unit unit) {
    return unit >= UnitWorld && unit <= UnitMillimeter;
}
bool validLineCap(LineCap cap) {
    return (cap >= LineCapFlat && cap <= LineCapTriangle) ||
           (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor) || cap == LineCapCustom;
}
bool validDashCap(DashCap cap) {
    return cap == DashCapFlat || cap == DashCapRound || cap == DashCapTriangle;
}

template <class Body> Status withPen(GpPen* pen, Body&& body) {
    return apiCall([&] { return pen == nullptr ? InvalidParameter : body(*pen); });
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
    return apiCall([&] {
        if (pen == nullptr || !allFinite(width) || width < 0.0f || !validUnit(unit)) {
            return InvalidParameter;
        }
        auto created = std::make_unique<GpPen>();
        created->color = color;
        created->width = width;
        created->unit = unit;
        *pen = created.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipClonePen(GpPen* pen, GpPen** clonepen) {
    return apiCall([&] {
        if (pen == nullptr || clonepen == nullptr) {
            return InvalidParameter;
        }
        *clonepen = std::make_unique<GpPen>(*pen).release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeletePen(GpPen* pen) {
    return withPen(pen, [&](GpPen& p) {
        delete &p;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenWidth(GpPen* pen, REAL width) {
    return withPen(pen, [&](GpPen& p) {
        if (!allFinite(width) || width < 0.0f) {
            return InvalidParameter;
        }
        p.width = width;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenWidth(GpPen* pen, REAL* width) {
    return withPen(pen, [&](GpPen& p) {
        if (width == nullptr) {
            return InvalidParameter;
        }
        *width = p.width;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenUnit(GpPen* pen, GpUnit unit) {
    return withPen(pen, [&](GpPen& p) {
        if (!validUnit(unit)) {
            return InvalidParameter;
        }
        p.unit = unit;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenUnit(GpPen* pen, GpUnit* unit) {
    return withPen(pen, [&](GpPen& p) {
        if (unit == nullptr) {
            return InvalidParameter;
        }
        *unit = p.unit;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenColor(GpPen* pen, ARGB argb) {
    return withPen(pen, [&](GpPen& p) {
        p.color = argb;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenColor(GpPen* pen, ARGB* argb) {
    return withPen(pen, [&](GpPen& p) {
        if (argb == nullptr) {
            return InvalidParameter;
        }
        *argb = p.color;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap,
                                          DashCap dashCap) {
    return withPen(pen, [&](GpPen& p) {
        if (!validLineCap(startCap) || !validLineCap(endCap) || !validDashCap(dashCap)) {
            return InvalidParameter;
        }
        p.startCap = startCap;
        p.endCap = endCap;
        p.dashCap = dashCap;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenStartCap(GpPen* pen, LineCap startCap) {
    return withPen(pen, [&](GpPen& p) {
        if (!validLineCap(startCap)) {
            return InvalidParameter;
        }
        p.startCap = startCap;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenStartCap(GpPen* pen, LineCap* startCap) {
    return withPen(pen, [&](GpPen& p) {
        if (startCap == nullptr) {
            return InvalidParameter;
        }
        *startCap = p.startCap;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenEndCap(GpPen* pen, LineCap endCap) {
    return withPen(pen, [&](GpPen& p) {
        if (!validLineCap(endCap)) {
            return InvalidParameter;
        }
        p.endCap = endCap;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenEndCap(GpPen* pen, LineCap* endCap) {
    return withPen(pen, [&](GpPen& p) {
        if (endCap == nullptr) {
            return InvalidParameter;
        }
        *endCap = p.endCap;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenDashCap197819(GpPen* pen, DashCap dashCap) {
    return withPen(pen, [&](GpPen& p) {
        if (!validDashCap(dashCap)) {
            return InvalidParameter;
        }
        p.dashCap = dashCap;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenDashCap197819(GpPen* pen, DashCap* dashCap) {
    return withPen(pen, [&](GpPen& p) {
        if (dashCap == nullptr) {
            return InvalidParameter;
        }
        *dashCap = p.dashCap;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenLineJoin(GpPen* pen, LineJoin lineJoin) {
    return withPen(pen, [&](GpPen& p) {
        if (lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped) {
            return InvalidParameter;
        }
        p.lineJoin = lineJoin;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* lineJoin) {
    return withPen(pen, [&](GpPen& p) {
        if (lineJoin == nullptr) {
            return InvalidParameter;
        }
        *lineJoin = p.lineJoin;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit) {
    return withPen(pen, [&](GpPen& p) {
        if (!allFinite(miterLimit)) {
            return InvalidParameter;
        }
        p.miterLimit = std::max(miterLimit, 1.0f);
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit) {
    return withPen(pen, [&](GpPen& p) {
        if (miterLimit == nullptr) {
            return InvalidParameter;
        }
        *miterLimit = p.miterLimit;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenDashStyle(GpPen* pen, DashStyle dashStyle) {
    return withPen(pen, [&](GpPen& p) {
        if (dashStyle < DashStyleSolid || dashStyle > DashStyleCustom) {
            return InvalidParameter;
        }
        p.dashStyle = dashStyle;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* dashStyle) {
    return withPen(pen, [&](GpPen& p) {
        if (dashStyle == nullptr) {
            return InvalidParameter;
        }
        *dashStyle = p.dashStyle;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenDashOffset(GpPen* pen, REAL offset) {
    return withPen(pen, [&](GpPen& p) {
        if (!allFinite(offset)) {
            return InvalidParameter;
        }
        p.dashOffset = offset;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset) {
    return withPen(pen, [&](GpPen& p) {
        if (offset == nullptr) {
            return InvalidParameter;
        }
        *offset = p.dashOffset;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenDashArray(GpPen* pen, GDIPCONST REAL* dash, INT count) {
    return withPen(pen, [&](GpPen& p) {
        if (dash == nullptr || count <= 0) {
            return InvalidParameter;
        }
        for (INT i = 0; i < count; ++i) {
            if (!allFinite(dash[i]) || dash[i] <= 0.0f) {
                return InvalidParameter;
            }
        }
        p.dashes.assign(dash, dash + count);
        p.dashStyle = DashStyleCustom;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenDashCount(GpPen* pen, INT* count) {
    return withPen(pen, [&](GpPen& p) {
        if (count == nullptr) {
            return InvalidParameter;
        }
        *count = static_cast<INT>(p.dashPattern().size());
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count) {
    return withPen(pen, [&](GpPen& p) {
        const std::vector<REAL> pattern = p.dashPattern();
        if (dash == nullptr || count < 0 || static_cast<size_t>(count) < pattern.size()) {
            return InvalidParameter;
        }
        std::copy(pattern.begin(), pattern.end(), dash);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenMode(GpPen* pen, PenAlignment penMode) {
    return withPen(pen, [&](GpPen& p) {
        if (penMode != PenAlignmentCenter && penMode != PenAlignmentInset) {
            return InvalidParameter;
        }
        p.alignment = penMode;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenMode(GpPen* pen, PenAlignment* penMode) {
    return withPen(pen, [&](GpPen& p) {
        if (penMode == nullptr) {
            return InvalidParameter;
        }
        *penMode = p.alignment;
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
