#pragma once
// Point-and-type outline in GDI+'s own representation: a Start point opens a
// figure, Line points and triples of Bezier points continue it, the
// CloseSubpath flag on a figure's last point closes it.

#include "core/Affine.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusTypes.h"

#include <cairo.h>

#include <utility>
#include <vector>

namespace Gdiplus::detail {

struct PathData {
    std::vector<PointF> points;
    std::vector<BYTE> types;
    FillMode fillMode = FillModeAlternate;

    bool empty() const { return points.empty(); }
    void push(REAL x, REAL y, BYTE type) {
        points.emplace_back(x, y);
        types.push_back(type);
    }
    PathData transformed(const Affine& m) const;
    // Tight bounds of lines and curves (curve extrema, not control points);
    // an empty path gives (0, 0, 0, 0).
    RectF bounds() const;
    // Appends the outline to cr's current path in cr's user space.
    void appendTo(cairo_t* cr) const;
};

// Appends a point-and-type outline to cr's current path in cr's user space;
// xy(point) gives a point's coordinates as doubles. Used by every outline
// form the layer keeps.
template <class Point, class Xy>
void appendOutline(cairo_t* cr, const std::vector<Point>& points, const std::vector<BYTE>& types,
                   Xy&& xy) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const BYTE type = types[i] & PathPointTypePathTypeMask;
        const auto [x, y] = xy(points[i]);
        if (type == PathPointTypeStart) {
            cairo_move_to(cr, x, y);
        } else if (type == PathPointTypeBezier && i + 2 < n) {
            const auto [x1, y1] = xy(points[i + 1]);
            const auto [x2, y2] = xy(points[i + 2]);
            cairo_curve_to(cr, x, y, x1, y1, x2, y2);
            i += 2;
        } else {
            cairo_line_to(cr, x, y);
        }
        if ((types[i] & PathPointTypeCloseSubpath) != 0) {
            cairo_close_path(cr);
        }
    }
}

inline cairo_fill_rule_t cairoFillRule(FillMode mode) {
    return mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

// Control-point distance, per unit of radius, of a quarter circle drawn as
// one cubic Bézier.
inline constexpr double kQuarterArcKappa = 0.5522847498307936;

// The four cubic Béziers of an ellipse inscribed in (x, y, w, h), as one closed
// figure starting at the right-hand end of the horizontal axis.
void addEllipseFigure(PathData& path, REAL x, REAL y, REAL w, REAL h);
// A closed rectangle figure with its corners in the order GDI+ lists them.
void addRectangleFigure(PathData& path, REAL x, REAL y, REAL w, REAL h);

} // namespace Gdiplus::detail
