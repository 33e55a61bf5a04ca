// Flat API of pen objects (their settings; stroking is in graphics/GraphicsStrokeFlat.cpp).

#include "core/FlatAccess.h"
#include "pens/GpPen.h"
#include "pens/PenGeometry.h"
#include "platform/GdiplusFlat.h"

#include <algorithm>
#include <memory>

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;
using detail::getMember;
using detail::kAnyValue;
using detail::kFiniteValue;
using detail::setMember;
using detail::store;
using detail::within;
using detail::withObject;

namespace {

// Zero passes, and penBoundsInflation() then still counts half a unit of reach, since it takes
// max(width, 1) / 2. NaN would fail the comparison by itself; infinity needs the finiteness test.
bool validWidth(REAL width) {
    return allFinite(width) && width >= 0.0f;
}
bool validUnit(Unit unit) {
    return unit >= UnitWorld && unit <= UnitMillimeter;
}
// The caps are numbered in separate groups, so one range from flat to custom would let undefined
// values through: 5, for example, lies between the plain caps and the anchors and is refused.
bool validLineCap(LineCap cap) {
    return (cap >= LineCapFlat && cap <= LineCapTriangle) ||
           (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor) || cap == LineCapCustom;
}
// Listed one by one because the values have a hole: flat is 0, round 2, triangle 3, so a range
// test would accept 1.
bool validDashCap(DashCap cap) {
    return cap == DashCapFlat || cap == DashCapRound || cap == DashCapTriangle;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
    return apiCall([&] {
        // Checked before anything is allocated; on failure *pen keeps what it held.
        if (pen == nullptr || !validWidth(width) || !validUnit(unit)) {
            return InvalidParameter;
        }
        // Fields not set here keep the GpPen defaults: solid, centred, flat caps. Ownership passes
        // to the caller, who ends it with GdipDeletePen.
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
        // The member-wise copy includes the dashes vector, so later changes to either pen don't
        // reach the other.
        if (pen == nullptr || clonepen == nullptr) {
            return InvalidParameter;
        }
        *clonepen = std::make_unique<GpPen>(*pen).release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeletePen(GpPen* pen) {
    return withObject<GpPen>(pen, [&](GpPen& p) {
        // Frees the caller's own object, so p must not be touched after this and the handle is
        // dangling.
        delete &p;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenWidth(GpPen* pen, REAL width) {
    return setMember(pen, &GpPen::width, width, validWidth);
}

Status WINGDIPAPI GdipGetPenWidth(GpPen* pen, REAL* width) {
    return getMember(pen, &GpPen::width, width);
}

Status WINGDIPAPI GdipSetPenUnit(GpPen* pen, GpUnit unit) {
    // The width number is not converted: 2 in pixels becomes 2 in inches.
    return setMember(pen, &GpPen::unit, unit, validUnit);
}

Status WINGDIPAPI GdipGetPenUnit(GpPen* pen, GpUnit* unit) {
    return getMember(pen, &GpPen::unit, unit);
}

Status WINGDIPAPI GdipSetPenColor(GpPen* pen, ARGB argb) {
    return setMember(pen, &GpPen::color, argb, kAnyValue);
}

Status WINGDIPAPI GdipGetPenColor(GpPen* pen, ARGB* argb) {
    return getMember(pen, &GpPen::color, argb);
}

Status WINGDIPAPI GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap,
                                          DashCap dashCap) {
    return withObject<GpPen>(pen, [&](GpPen& p) {
        // All three caps are checked before the first is stored, so a bad dash cap leaves the
        // start and end caps as they were.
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
    return setMember(pen, &GpPen::startCap, startCap, validLineCap);
}

Status WINGDIPAPI GdipGetPenStartCap(GpPen* pen, LineCap* startCap) {
    return getMember(pen, &GpPen::startCap, startCap);
}

Status WINGDIPAPI GdipSetPenEndCap(GpPen* pen, LineCap endCap) {
    return setMember(pen, &GpPen::endCap, endCap, validLineCap);
}

Status WINGDIPAPI GdipGetPenEndCap(GpPen* pen, LineCap* endCap) {
    return getMember(pen, &GpPen::endCap, endCap);
}

Status WINGDIPAPI GdipSetPenDashCap197819(GpPen* pen, DashCap dashCap) {
    return setMember(pen, &GpPen::dashCap, dashCap, validDashCap);
}

Status WINGDIPAPI GdipGetPenDashCap197819(GpPen* pen, DashCap* dashCap) {
    return getMember(pen, &GpPen::dashCap, dashCap);
}

Status WINGDIPAPI GdipSetPenLineJoin(GpPen* pen, LineJoin lineJoin) {
    // Joins are numbered without gaps, so a range is enough here, unlike for the caps.
    return setMember(pen, &GpPen::lineJoin, lineJoin, within(LineJoinMiter, LineJoinMiterClipped));
}

Status WINGDIPAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* lineJoin) {
    return getMember(pen, &GpPen::lineJoin, lineJoin);
}

Status WINGDIPAPI GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit) {
    return withObject<GpPen>(pen, [&](GpPen& p) {
        // Must come before the clamp: std::max(NaN, 1.0f) returns its first argument, so NaN would
        // be stored.
        if (!allFinite(miterLimit)) {
            return InvalidParameter;
        }
        // Small limits are raised, not refused: 0.5 is stored as 1 and read back as 1.
        p.miterLimit = std::max(miterLimit, 1.0f);
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit) {
    return getMember(pen, &GpPen::miterLimit, miterLimit);
}

Status WINGDIPAPI GdipSetPenDashStyle(GpPen* pen, DashStyle dashStyle) {
    // Leaves dashes alone, so going to a preset and back to custom brings the old array back.
    // Custom with no array stored gives an empty pattern, as solid does.
    return setMember(pen, &GpPen::dashStyle, dashStyle, within(DashStyleSolid, DashStyleCustom));
}

Status WINGDIPAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* dashStyle) {
    return getMember(pen, &GpPen::dashStyle, dashStyle);
}

Status WINGDIPAPI GdipSetPenDashOffset(GpPen* pen, REAL offset) {
    return setMember(pen, &GpPen::dashOffset, offset, kFiniteValue);
}

Status WINGDIPAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset) {
    return getMember(pen, &GpPen::dashOffset, offset);
}

Status WINGDIPAPI GdipSetPenDashArray(GpPen* pen, GDIPCONST REAL* dash, INT count) {
    return withObject<GpPen>(pen, [&](GpPen& p) {
        // count is signed; a negative one must stop here, before it is used in pointer arithmetic.
        if (dash == nullptr || count <= 0) {
            return InvalidParameter;
        }
        // The whole array is validated before the pen changes, so {3, 0} fails and keeps the old
        // pattern and style.
        for (INT i = 0; i < count; ++i) {
            if (!allFinite(dash[i]) || dash[i] <= 0.0f) {
                return InvalidParameter;
            }
        }
        // Copies the entries, so the caller may free its array afterwards.
        p.dashes.assign(dash, dash + count);
        // dashPattern() reads dashes only under the custom style; without this the new array would
        // have no effect.
        p.dashStyle = DashStyleCustom;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPenDashCount(GpPen* pen, INT* count) {
    // Counts the pattern in force, not the stored array: 6 for dash-dot-dot, 0 for solid even if
    // custom entries are kept.
    return withObject<GpPen>(
        pen, [&](GpPen& p) { return store(count, static_cast<INT>(p.dashPattern().size())); });
}

Status WINGDIPAPI GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count) {
    return withObject<GpPen>(pen, [&](GpPen& p) {
        const std::vector<REAL> pattern = p.dashPattern();
        // count is the capacity of dash and may exceed the pattern. The sign test precedes the
        // cast, as -1 would become a huge size and pass. A null dash fails even for a solid pen.
        if (dash == nullptr || count < 0 || static_cast<size_t>(count) < pattern.size()) {
            return InvalidParameter;
        }
        // Writes only pattern.size() entries; the rest of a larger buffer stays untouched.
        std::copy(pattern.begin(), pattern.end(), dash);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPenMode(GpPen* pen, PenAlignment penMode) {
    return setMember(pen, &GpPen::alignment, penMode,
                     within(PenAlignmentCenter, PenAlignmentInset));
}

Status WINGDIPAPI GdipGetPenMode(GpPen* pen, PenAlignment* penMode) {
    return getMember(pen, &GpPen::alignment, penMode);
}

} // extern "C"

} // namespace Gdiplus
