// Flat API of linear gradient brushes.

#include "brushes/gradients/LinearGradient.h"

#include "brushes/gradients/PresetBlendCalls.h"
#include "core/FlatAccess.h"
#include "geometry/TransformCalls.h"
#include "platform/GdiplusGradientBrush.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

using detail::Affine;
using detail::allFinite;
using detail::apiCall;
using detail::assign;
using detail::getPresetBlend;
using detail::getPresetBlendCount;
using detail::getTransform;
using detail::LinearGradientImpl;
using detail::LineGradientSettings;
using detail::multiplyTransform;
using detail::resetTransform;
using detail::rotateTransform;
using detail::scaleTransform;
using detail::setPresetBlend;
using detail::setTransform;
using detail::store;
using detail::translateTransform;

namespace {

// Runs body on the live settings of the brush, so a setter's change takes effect in place and the
// Status that body returns is handed back. Apart from the two create calls, the entry points below
// reach the brush through here.
template <class Body> Status withLine(GpLineGradient* brush, Body&& body) {
    return detail::withObject<LinearGradientImpl>(
        brush, [&](LinearGradientImpl& line) { return body(line.settings); });
}

// Clamp has no meaning for a brush that fills the whole plane.
bool validLineWrap(WrapMode wrap) {
    // This relies on the enumerators' order: Tile, TileFlipX, TileFlipY and TileFlipXY are
    // consecutive and Clamp follows them, so the range test refuses Clamp along with values
    // outside the enumeration.
    return wrap >= WrapModeTile && wrap <= WrapModeTileFlipXY;
}

// Shared by the float and integer create calls. *brush is written only on success, so after a
// refusal the caller's pointer keeps its old value; on success the caller owns the new brush.
Status createLine(PointF p1, PointF p2, ARGB c1, ARGB c2, WrapMode wrap, GpLineGradient** brush) {
    if (brush == nullptr || !validLineWrap(wrap) || !allFinite(p1.X, p1.Y, p2.X, p2.Y)) {
        return InvalidParameter;
    }
    // The comparison is exact: points that differ in one coordinate by the smallest float step
    // still give a direction. The settings' rule that end differs from start rests on this test.
    if (p1.X == p2.X && p1.Y == p2.Y) {
        return OutOfMemory; // no direction: GDI+ cannot build the brush
    }
    // preset stays unset and transform keeps its default, so a new brush blends just the two
    // colours given.
    LineGradientSettings s;
    s.start = p1;
    s.end = p2;
    s.startColor = c1;
    s.endColor = c2;
    s.wrap = wrap;
    *brush = new LinearGradientImpl(s);
    return Ok;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreateLineBrush(GDIPCONST PointF* point1, GDIPCONST PointF* point2,
                                      ARGB color1, ARGB color2, WrapMode wrapMode,
                                      GpLineGradient** lineGradient) {
    return apiCall([&] {
        // The points are dereferenced below, so they are tested here; createLine tests the
        // remaining arguments.
        if (point1 == nullptr || point2 == nullptr) {
            return InvalidParameter;
        }
        return createLine(*point1, *point2, color1, color2, wrapMode, lineGradient);
    });
}

Status WINGDIPAPI GdipCreateLineBrushI(GDIPCONST Point* point1, GDIPCONST Point* point2,
                                       ARGB color1, ARGB color2, WrapMode wrapMode,
                                       GpLineGradient** lineGradient) {
    return apiCall([&] {
        if (point1 == nullptr || point2 == nullptr) {
            return InvalidParameter;
        }
        // Equality is judged after this conversion. A float holds integers exactly only up to
        // 16777216, so x values of 16777216 and 16777217 with the same y become one point and
        // createLine answers OutOfMemory.
        const PointF p1(static_cast<REAL>(point1->X), static_cast<REAL>(point1->Y));
        const PointF p2(static_cast<REAL>(point2->X), static_cast<REAL>(point2->Y));
        return createLine(p1, p2, color1, color2, wrapMode, lineGradient);
    });
}

Status WINGDIPAPI GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2) {
    return withLine(brush, [&](LineGradientSettings& s) {
        s.startColor = color1;
        s.endColor = color2;
        // blend() prefers the preset while it is set, so without this reset the new colours would
        // be stored but not painted.
        s.preset.reset();
        return Ok;
    });
}

// Reports the stored pair even while a preset replaces it in painting, because setting a preset
// leaves both colours untouched. colors must have room for two entries.
Status WINGDIPAPI GdipGetLineColors(GpLineGradient* brush, ARGB* colors) {
    return withLine(brush, [&](LineGradientSettings& s) {
        if (colors == nullptr) {
            return InvalidParameter;
        }
        colors[0] = s.startColor;
        colors[1] = s.endColor;
        return Ok;
    });
}

// The rectangle is derived from the two points in brush space; the brush transform is not applied.
// The direction is lost: swapping start and end gives the same result.
Status WINGDIPAPI GdipGetLineRect(GpLineGradient* brush, RectF* rect) {
    return withLine(brush, [&](LineGradientSettings& s) {
        if (rect == nullptr) {
            return InvalidParameter;
        }
        REAL x = std::min(s.start.X, s.end.X), y = std::min(s.start.Y, s.end.Y);
        REAL w = std::fabs(s.end.X - s.start.X), h = std::fabs(s.end.Y - s.start.Y);
        // A horizontal or vertical vector spans a square centred on it.
        if (h == 0.0f) {
            // From (10, 20) to (110, 20), w is 100 and h is 0, so h becomes 100 and y becomes -30:
            // the result is (10, -30, 100, 100).
            h = w;
            y -= w / 2.0f;
        } else if (w == 0.0f) {
            // From (5, 0) to (5, 40) the result is (-15, 0, 40, 40). Both sides cannot be 0 here,
            // since creation refuses equal points.
            w = h;
            x -= h / 2.0f;
        }
        *rect = RectF(x, y, w, h);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetLinePresetBlend(GpLineGradient* brush, GDIPCONST ARGB* blend,
                                         GDIPCONST REAL* positions, INT count) {
    return withLine(brush, [&](LineGradientSettings& s) {
        // Only the preset is passed on, so the two plain colours survive and paint again once it
        // is reset.
        return setPresetBlend(s.preset, blend, positions, count);
    });
}

Status WINGDIPAPI GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count) {
    return withLine(brush,
                    [&](LineGradientSettings& s) { return getPresetBlendCount(s.preset, count); });
}

Status WINGDIPAPI GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions,
                                         INT count) {
    return withLine(brush, [&](LineGradientSettings& s) {
        return getPresetBlend(s.preset, blend, positions, count);
    });
}

// Uses the same test as creation, which keeps Clamp out of the settings on both routes.
Status WINGDIPAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapmode) {
    return withLine(
        brush, [&](LineGradientSettings& s) { return assign(s.wrap, wrapmode, validLineWrap); });
}

Status WINGDIPAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapmode) {
    return withLine(brush, [&](LineGradientSettings& s) { return store(wrapmode, s.wrap); });
}

Status WINGDIPAPI GdipSetLineTransform(GpLineGradient* brush, GDIPCONST GpMatrix* matrix) {
    return withLine(brush, [&](LineGradientSettings& s) {
        // Invertibility is the condition handed over for the new matrix, as a singular brush
        // transform paints nothing.
        return setTransform(s.transform, matrix, &Affine::isInvertible);
    });
}

Status WINGDIPAPI GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix) {
    return withLine(brush,
                    [&](LineGradientSettings& s) { return getTransform(s.transform, matrix); });
}

Status WINGDIPAPI GdipResetLineTransform(GpLineGradient* brush) {
    return withLine(brush, [&](LineGradientSettings& s) { return resetTransform(s.transform); });
}

Status WINGDIPAPI GdipMultiplyLineTransform(GpLineGradient* brush, GDIPCONST GpMatrix* matrix,
                                            MatrixOrder order) {
    return withLine(brush, [&](LineGradientSettings& s) {
        return multiplyTransform(s.transform, matrix, order);
    });
}

// The order matters once the transform is more than a translation. With a scale of 2 in place, dx
// = 10 prepended acts in brush space and shifts the gradient 20 world units; appended, it acts
// after the scale and shifts it 10.
Status WINGDIPAPI GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy,
                                             MatrixOrder order) {
    return withLine(brush, [&](LineGradientSettings& s) {
        return translateTransform(s.transform, dx, dy, order);
    });
}

Status WINGDIPAPI GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy,
                                         MatrixOrder order) {
    return withLine(
        brush, [&](LineGradientSettings& s) { return scaleTransform(s.transform, sx, sy, order); });
}

// The angle is in degrees, as elsewhere in GDI+. The turn is about the origin, not about the
// gradient's start point.
Status WINGDIPAPI GdipRotateLineTransform(GpLineGradient* brush, REAL angle, MatrixOrder order) {
    return withLine(
        brush, [&](LineGradientSettings& s) { return rotateTransform(s.transform, angle, order); });
}

} // extern "C"

} // namespace Gdiplus
