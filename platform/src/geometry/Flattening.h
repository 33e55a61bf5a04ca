#pragma once
// Outlines flattened into straight edges, for the geometry that works on them
// (strokes cut to the surface, gradient fans, centroids). Within Cairo's range
// Cairo flattens (readFlatPath reads what it gives); beyond it, and wherever a
// caller needs the pieces in double precision, flattenCubic subdivides.

#include "core/Affine.h"
#include "core/CairoPtr.h"
#include "geometry/DeviceRange.h"
#include "geometry/PathData.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gdiplus::detail {

struct Vec2 {
    double x, y;
};

// Whether every point of path mapped by toDevice lies within kFixedPointLimit.
bool withinFixedPoint(const PathData& path, const Affine& toDevice);

// One polygon per figure, in the path's own coordinates, every figure taken as
// closed: no vertex repeats its predecessor, the last differs from the first. Curves are flattened
// so that no chord strays more than tolerance from its curve once mapped by toDevice (which must be
// invertible); Cairo does the flattening there, so coordinates are exact to 1/256 of a toDevice
// unit. Paths that toDevice takes beyond Cairo's fixed-point range are flattened in double
// precision instead.
std::vector<std::vector<Vec2>> flattenFigures(const PathData& path, const Affine& toDevice,
                                              double tolerance);

// The pixels a fan of triangles from centre over a boundary is seen in:
// box [x0, x1] × [y0, y1] in toDevice units. A boundary piece away from the
// box brings colour into it only along rays from the centre, where a chord
// that strays δ from its curve at distance R from the centre moves the ramp
// by about δ·D/R² (D: the box's farthest point from the centre); such pieces
// are flattened to the tolerance that keeps this under kFanRampError.
struct FanFocus {
    double x0, y0, x1, y1;
    Vec2 centre;
};
inline constexpr double kFanRampError = 1.0 / 16384.0;

// As above, with tolerance kept where the fan is seen and relaxed away from
// it: the vertices grow with the box, not with the boundary's size.
std::vector<std::vector<Vec2>> flattenFigures(const PathData& path, const Affine& toDevice,
                                              double tolerance, const FanFocus& focus);

// Halvings of one curve before it is taken as its chord: 40 take any finite
// curve below a pixel of the surfaces drawn on.
inline constexpr int kMaxFlattenDepth = 40;

// Flattens the cubic p0..p3 (Point: any type with double members x and y, in
// the path's own coordinates): halves it until both control points lie within
// tolerance of the chord once mapped by toDevice, and hands the end point of
// each piece to emit(Point), p0 excluded. asChord(device, chordError) may end
// the halving early for a piece beyond tolerance whose four points mapped by
// toDevice (device, an array of four Points) and chord error (the farther
// control point's distance from the chord) show that its chord serves, such as
// a piece outside what is drawn. A chord error that is not a number ends the
// halving too.
template <class Point, class Emit, class AsChord>
void flattenCubic(const Affine& toDevice, double tolerance, Point p0, Point p1, Point p2, Point p3,
                  Emit&& emit, AsChord&& asChord, int depth = 0) {
    auto device = [&](Point p) {
        toDevice.apply(p.x, p.y);
        return p;
    };
    const Point d[4] = {device(p0), device(p1), device(p2), device(p3)};
    const double cx = d[3].x - d[0].x, cy = d[3].y - d[0].y;
    const double len = std::hypot(cx, cy);
    auto offChord = [&](Point q) {
        return len > 0.0 ? std::fabs(cx * (q.y - d[0].y) - cy * (q.x - d[0].x)) / len
                         : std::hypot(q.x - d[0].x, q.y - d[0].y);
    };
    const double chordError = std::max(offChord(d[1]), offChord(d[2]));
    if (depth >= kMaxFlattenDepth || !(chordError > tolerance) || asChord(d, chordError)) {
        emit(p3);
        return;
    }
    auto mid = [](Point a, Point b) {
        Point m = a;
        m.x = (a.x + b.x) / 2.0;
        m.y = (a.y + b.y) / 2.0;
        return m;
    };
    const Point q0 = mid(p0, p1), q1 = mid(p1, p2), q2 = mid(p2, p3);
    const Point r0 = mid(q0, q1), r1 = mid(q1, q2), m = mid(r0, r1);
    flattenCubic(toDevice, tolerance, p0, q0, r0, m, emit, asChord, depth + 1);
    flattenCubic(toDevice, tolerance, m, r1, q2, p3, emit, asChord, depth + 1);
}

// Reads Cairo's flattening of cr's current path (to cr's tolerance, in user
// space): moveTo(x, y) opens a figure, lineTo(x, y) continues it, close()
// closes it (Cairo then goes on from the figure's first point). Returns false,
// having read nothing, when Cairo cannot give the path.
template <class MoveTo, class LineTo, class Close>
bool readFlatPath(cairo_t* cr, MoveTo&& moveTo, LineTo&& lineTo, Close&& close) {
    const CairoPathPtr flat(cairo_copy_path_flat(cr));
    if (flat == nullptr || flat->status != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& d = flat->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            moveTo(flat->data[i + 1].point.x, flat->data[i + 1].point.y);
            break;
        case CAIRO_PATH_LINE_TO:
            lineTo(flat->data[i + 1].point.x, flat->data[i + 1].point.y);
            break;
        case CAIRO_PATH_CLOSE_PATH:
            close();
            break;
        case CAIRO_PATH_CURVE_TO: // absent from a flattened path
            break;
        }
    }
    return true;
}

} // namespace Gdiplus::detail
