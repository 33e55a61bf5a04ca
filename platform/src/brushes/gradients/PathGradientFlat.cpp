// Flat API of path gradient brushes.

#include "brushes/gradients/PathGradient.h"

#include "core/Api.h"
#include "geometry/GpPath.h"
#include "platform/GdiplusGradientBrush.h"

#include <algorithm>

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;
using detail::PathGradientImpl;
using detail::PathGradientSettings;

namespace {

template <class Body> Status withPath(GpPathGradient* brush, Body&& body) {
    return apiCall([&] {
        auto* path = dynamic_cast<PathGradientImpl*>(brush);
        return path == nullptr ? InvalidParameter : body(path->settings);
    });
}

bool validWrap(WrapMode wrap) {
    return wrap >= WrapModeTile && wrap <= WrapModeClamp;
}

// A boundary without area in either direction cannot hold a gradient.
Status createFromBoundary(detail::PathData boundary, WrapMode wrap, GpPathGradient** brush) {
    const RectF bounds = boundary.bounds();
    if (!(bounds.Width > 0.0f) || !(bounds.Height > 0.0f)) {
        return OutOfMemory;
    }
    PathGradientSettings s;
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
    return apiCall([&] {
        if (points == nullptr || polyGradient == nullptr || count < 0 || !validWrap(wrapMode)) {
            return InvalidParameter;
        }
        const auto n = static_cast<size_t>(count);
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
        return createFromBoundary(path->data, WrapModeClamp, polyGradient);
    });
}

Status WINGDIPAPI GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colors) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (colors == nullptr) {
            return InvalidParameter;
        }
        *colors = s.centreColor;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colors) {
    return withPath(brush, [&](PathGradientSettings& s) {
        s.centreColor = colors;
        s.preset.reset();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (count == nullptr) {
            return InvalidParameter;
        }
        *count = static_cast<INT>(s.boundary.points.size());
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (count == nullptr) {
            return InvalidParameter;
        }
        *count = static_cast<INT>(s.surroundColors.size());
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush,
                                                             GDIPCONST ARGB* color, INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (color == nullptr || count == nullptr || *count < 1 ||
            static_cast<size_t>(*count) > s.boundary.points.size()) {
            return InvalidParameter;
        }
        s.surroundColors.assign(color, color + *count);
        s.preset.reset();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* color,
                                                             INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (color == nullptr || count == nullptr || *count < 0 ||
            static_cast<size_t>(*count) < s.surroundColors.size()) {
            return InvalidParameter;
        }
        std::copy(s.surroundColors.begin(), s.surroundColors.end(), color);
        *count = static_cast<INT>(s.surroundColors.size());
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientCenterPoint(GpPathGradient* brush, PointF* point) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (point == nullptr) {
            return InvalidParameter;
        }
        *point = s.centre;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, GDIPCONST PointF* point) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (point == nullptr || !allFinite(point->X, point->Y)) {
            return InvalidParameter;
        }
        s.centre = *point;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientRect(GpPathGradient* brush, RectF* rect) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (rect == nullptr) {
            return InvalidParameter;
        }
        *rect = s.boundary.bounds();
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, GDIPCONST ARGB* blend,
                                                 GDIPCONST REAL* positions, INT count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        auto preset = detail::GradientBlend::fromPreset(blend, positions, count);
        if (!preset) {
            return InvalidParameter;
        }
        s.preset = std::move(preset);
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientPresetBlendCount(GpPathGradient* brush, INT* count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (count == nullptr) {
            return InvalidParameter;
        }
        *count = s.preset ? s.preset->count() : 0;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend,
                                                 REAL* positions, INT count) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (blend == nullptr || positions == nullptr || !s.preset || count < s.preset->count()) {
            return InvalidParameter;
        }
        std::copy(s.preset->colors().begin(), s.preset->colors().end(), blend);
        std::copy(s.preset->positions().begin(), s.preset->positions().end(), positions);
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathGradientWrapMode(GpPathGradient* brush, WrapMode* wrapmode) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (wrapmode == nullptr) {
            return InvalidParameter;
        }
        *wrapmode = s.wrap;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapmode) {
    return withPath(brush, [&](PathGradientSettings& s) {
        if (!validWrap(wrapmode)) {
            return InvalidParameter;
        }
        s.wrap = wrapmode;
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
