// Flat API of path gradient brushes.

#include "brushes/gradients/PathGradient.h"

#include "brushes/gradients/PresetBlendCalls.h"
#include "core/FlatAccess.h"
#include "geometry/GpPath.h"
#include "platform/GdiplusGradientBrush.h"

#include <algorithm>

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;
using detail::assign;
using detail::getPresetBlend;
using detail::getPresetBlendCount;
using detail::PathGradientImpl;
using detail::PathGradientSettings;
using detail::setPresetBlend;
using detail::store;

namespace {

// Reaches the settings through withObject, so a null handle or another kind of object ends as
// InvalidParameter before body runs, and body's own answer still passes through apiCall.
template <class Body> Status withPath(GpPathGradient* brush, Body&& body) {
    return detail::withObject<PathGradientImpl>(
        brush, [&](PathGradientImpl& path) { return body(path.settings); });
}

// Relies on the enumeration's values being consecutive from WrapModeTile to WrapModeClamp; a C
// caller can pass any integer here.
bool validWrap(WrapMode wrap) {
    return wrap >= WrapModeTile && wrap <= WrapModeClamp;
}

// A boundary without area in either direction cannot hold a gradient.
Status createFromBoundary(detail::PathData boundary, WrapMode wrap, GpPathGradient** brush) {
    const RectF bounds = boundary.bounds();
    // Written as a negated greater-than so that a NaN size is refused along with zero. A polygon
    // through (0, 0) and (10, 0) has height 0 and ends here.
    if (!(bounds.Width > 0.0f) || !(bounds.Height > 0.0f)) {
        return OutOfMemory;
    }
    // *brush is written after the object has been built, so a bad_alloc on the way, which apiCall
    // turns into OutOfMemory, leaves the caller's pointer as it was.
    PathGradientSettings s;
    // The centroid has to be taken before the next line moves the boundary away.
    s.centre = detail::boundaryCentroid(boundary);
    s.boundary = std::move(boundary);
    s.wrap = wrap;
    *brush = new PathGradientImpl(s);
    return Ok;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreatePathGradient(GDIPCONST PointF* points, INT count, WrapMode wrapMode,
                                         GpPathGradient** polyGradient) {
    // Calls apiCall directly, since there is no brush yet for withPath to reach.
    return apiCall([&] {
        if (points == nullptr || polyGradient == nullptr || count < 0 || !validWrap(wrapMode)) {
            return InvalidParameter;
        }
        // count is known not to be negative here; a negative one would turn into a huge size_t.
        const auto n = static_cast<size_t>(count);
        // Tested ahead of the minimum count, so a single NaN point is InvalidParameter while a
        // single finite one is OutOfMemory. With count 0 the test holds trivially and the next one
        // refuses.
        if (!std::all_of(points, points + n, [](const PointF& p) { return allFinite(p.X, p.Y); })) {
            return InvalidParameter;
        }
        if (count < 2) {
            return OutOfMemory;
        }
        detail::PathData polygon;
        for (size_t i = 0; i < n; ++i) {
            polygon.push(points[i].X, points[i].Y,
                         i == 0 ? static_cast<BYTE>(PathPointTypeStart)
                                : static_cast<BYTE>(PathPointTypeLine));
        }
        // back() exists because count is at least 2. The flag is or-ed onto the type already
        // there: three points become start, line, and line with close.
        polygon.types.back() |= static_cast<BYTE>(PathPointTypeCloseSubpath);
        return createFromBoundary(std::move(polygon), wrapMode, polyGradient);
    });
}

Status WINGDIPAPI GdipCreatePathGradientFromPath(GDIPCONST GpPath* path,
                                                 GpPathGradient** polyGradient) {
    return apiCall([&] {
        if (path == nullptr || polyGradient == nullptr) {
            return InvalidParameter;
        }
        // The boundary is passed by value, so createFromBoundary moves from its own copy and path
        // keeps its points. The caller gives no wrap mode, hence the fixed clamp.
        return createFromBoundary(path->data, WrapModeClamp, polyGradient);
    });
}

Status WINGDIPAPI GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colors) {
    return withPath(brush, [&](PathGradientSettings& s) { return store(colors, s.centreColor); });
}

Status WINGDIPAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colors) {
    return withPath(brush, [&](PathGradientSettings& s) {
        s.centreColor = colors;
        // A preset replaces the two-colour ramp, so it is dropped for the new centre colour to
        // take effect; the preset count then reads 0.
        s.preset.reset();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        // This is also the largest number of surround colours the setter accepts.
        return store(count, static_cast<INT>(s.boundary.points.size()));
    });
}

Status WINGDIPAPI GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        // Counts the colours stored, not the boundary points: after three were set on a five-point
        // boundary this answers 3.
        return store(count, static_cast<INT>(s.surroundColors.size()));
    });
}

Status WINGDIPAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush,
                                                             GDIPCONST ARGB* color, INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        // The null tests come first because *count is read straight after them, and the sign test
        // precedes the cast to size_t.
        if (color == nullptr || count == nullptr || *count < 1 ||
            static_cast<size_t>(*count) > s.boundary.points.size()) {
            return InvalidParameter;
        }
        // Replaces the whole list: setting two colours after five leaves two.
        s.surroundColors.assign(color, color + *count);
        s.preset.reset();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* color,
                                                             INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        // On entry *count is the room in color. Too little room is refused before anything is
        // written, so there are no partial results.
        if (color == nullptr || count == nullptr || *count < 0 ||
            static_cast<size_t>(*count) < s.surroundColors.size()) {
            return InvalidParameter;
        }
        // With three colours stored and *count 8, three are written and *count comes back as 3;
        // the other five elements are untouched.
        std::copy(s.surroundColors.begin(), s.surroundColors.end(), color);
        *count = static_cast<INT>(s.surroundColors.size());
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientCenterPoint(GpPathGradient* brush, PointF* point) {
    return withPath(brush, [&](PathGradientSettings& s) { return store(point, s.centre); });
}

Status WINGDIPAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, GDIPCONST PointF* point) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (point == nullptr || !allFinite(point->X, point->Y)) {
            return InvalidParameter;
        }
        // Any finite point is taken, even one outside the boundary; colours and preset stay as
        // they are.
        s.centre = *point;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientRect(GpPathGradient* brush, RectF* rect) {
    return withPath(brush,
                    [&](PathGradientSettings& s) { return store(rect, s.boundary.bounds()); });
}

Status WINGDIPAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, GDIPCONST ARGB* blend,
                                                 GDIPCONST REAL* positions, INT count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        // Hands over the preset alone, so the centre and surround colours stay stored beneath it.
        return setPresetBlend(s.preset, blend, positions, count);
    });
}

Status WINGDIPAPI GdipGetPathGradientPresetBlendCount(GpPathGradient* brush, INT* count) {
    return withPath(brush,
                    [&](PathGradientSettings& s) { return getPresetBlendCount(s.preset, count); });
}

Status WINGDIPAPI GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend,
                                                 REAL* positions, INT count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        return getPresetBlend(s.preset, blend, positions, count);
    });
}

Status WINGDIPAPI GdipGetPathGradientWrapMode(GpPathGradient* brush, WrapMode* wrapmode) {
    return withPath(brush, [&](PathGradientSettings& s) { return store(wrapmode, s.wrap); });
}

Status WINGDIPAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapmode) {
    // validWrap is asked before the write, so a refused value leaves the old mode in place.
    return withPath(brush,
                    [&](PathGradientSettings& s) { return assign(s.wrap, wrapmode, validWrap); });
}

} // extern "C"

} // namespace Gdiplus
