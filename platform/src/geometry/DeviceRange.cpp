/*
 * Rewrites outlines whose device coordinates are too large for Cairo into ones that fill the same
 * pixels. A path is tested point by point first: within range it goes to Cairo untouched,
 * otherwise its points are mapped into a DeviceOutline in double precision. fillOutlineWithinRange
 * then walks that outline figure by figure and feeds its lines, curves and closing edge in order
 * to a FigureWriter, which keeps the pieces inside the box and flattens the outer ones onto its
 * boundary. Points and types run in parallel throughout, and a figure has to be ended with close()
 * before the next begins.
 */
#include "geometry/DeviceRange.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Gdiplus::detail {
namespace {

// Strips flags such as the close bit, so that type bytes can be compared with plain point types.
constexpr BYTE kTypeMask = PathPointTypePathTypeMask;
// Halvings of one curve before it is taken as its chord; the margin makes
// every curve classifiable long before (each halving near an edge of the box
// shrinks it by half, and pieces smaller than kSafeCoordinate − kMargin are
// either within range or wholly outside).
constexpr int kMaxCurveDepth = 60;

DevicePoint at(const Affine& m, const PointF& p) {
    double x = p.X, y = p.Y;
    m.apply(x, y);
    return {x, y};
}

DevicePoint lerp(DevicePoint a, DevicePoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

bool finite(DevicePoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// False for NaN as well, since comparisons with NaN fail; a non-finite point therefore never
// counts as within range.
bool inRange(DevicePoint p, double limit) {
    return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit;
}

// Rewrites one closed figure at a time into out.
class FigureWriter {
public:
    FigureWriter(const DeviceBox& box, DeviceOutline& out) : box_(box), out_(out) {}

    void line(DevicePoint a, DevicePoint b) {
        if (inRange(a, kSafeCoordinate) && inRange(b, kSafeCoordinate)) {
            keepLine(a, b);
            return;
        }
        // Cut at the four lines of the box: each piece then lies in one cell
        // of the 3 × 3 grid they make, inside the box or outside one edge.
        // Unused entries stay beyond 1 and sort last.
        std::array<double, 6> cuts{0.0, 1.0, 2.0, 2.0, 2.0, 2.0};
        // Counts the entries of cuts in use; the four edges add at most four more, which fills the
        // array.
        size_t n = 2;
        auto cutAt = [&](double from, double to, double edge) {
            // Cuts only where the ends lie on different sides, which also rules out a zero
            // divisor. For a surface 1000 wide x1 is 17384, so a line from x = 0 to x = 100000 is
            // cut at t = 0.17384.
            if ((from < edge) != (to < edge)) {
                const double t = (edge - from) / (to - from);
                if (t > 0.0 && t < 1.0) {
                    cuts[n++] = t;
                }
            }
        };
        cutAt(a.x, b.x, box_.x0);
        cutAt(a.x, b.x, box_.x1);
        cutAt(a.y, b.y, box_.y0);
        cutAt(a.y, b.y, box_.y1);
        // The cuts were found edge by edge; sorting puts them in order along the line. In the
        // example above they become 0, 0.17384, 1, and the second piece collapses onto x = 17384.
        std::sort(cuts.begin(), cuts.end());
        DevicePoint from = a;
        for (size_t i = 1; i < n; ++i) {
            // The last piece ends on b itself rather than on an interpolated value that may round
            // differently, so the next segment joins it exactly.
            const DevicePoint to = cuts[i] == 1.0 ? b : lerp(a, b, cuts[i]);
            // The piece is classified by its midpoint because its ends may lie on the box's lines,
            // where rounding could put them on either side.
            const DevicePoint mid = lerp(a, b, (cuts[i - 1] + cuts[i]) / 2.0);
            if (box_.contains(mid)) {
                keepLine(from, to);
            } else {
                collapse(from, to);
            }
            from = to;
        }
    }

    void curve(DevicePoint p0, DevicePoint p1, DevicePoint p2, DevicePoint p3, int depth = 0) {
        const std::array<DevicePoint, 4> hull{p0, p1, p2, p3};
        // A Bézier curve stays within the convex hull of its four points, so testing these is
        // enough for the whole curve.
        if (std::all_of(hull.begin(), hull.end(),
                        [](DevicePoint p) { return inRange(p, kSafeCoordinate); })) {
            // Opens the figure, or joins p0 to the last point written. The three curve points are
            // then pushed without the duplicate test of lineTo, since a Bézier triple has to stay
            // complete.
            moveTo(p0);
            push(p1, PathPointTypeBezier);
            push(p2, PathPointTypeBezier);
            push(p3, PathPointTypeBezier);
            return;
        }
        auto allOf = [&](auto outside) { return std::all_of(hull.begin(), hull.end(), outside); };
        const bool beyondOneEdge = allOf([&](DevicePoint p) { return p.x <= box_.x0; }) ||
                                   allOf([&](DevicePoint p) { return p.x >= box_.x1; }) ||
                                   allOf([&](DevicePoint p) { return p.y <= box_.y0; }) ||
                                   allOf([&](DevicePoint p) { return p.y >= box_.y1; });
        if (beyondOneEdge) {
            // The curve and its chord lie in one half-plane outside the box.
            collapse(p0, p3);
            return;
        }
        if (depth >= kMaxCurveDepth) {
            line(p0, p3);
            return;
        }
        // De Casteljau's construction at t = 0.5: m lies on the curve and is shared by both
        // halves, which are written in order so that the outline stays connected.
        const DevicePoint a = lerp(p0, p1, 0.5), b = lerp(p1, p2, 0.5), c = lerp(p2, p3, 0.5);
        const DevicePoint d = lerp(a, b, 0.5), e = lerp(b, c, 0.5), m = lerp(d, e, 0.5);
        curve(p0, a, d, m, depth + 1);
        curve(m, e, c, p3, depth + 1);
    }

    // Marks the last point written as closing its figure and makes the next piece open a new one.
    // Nothing is marked when the figure has no points, so an earlier figure's flags stay
    // untouched.
    void close() {
        if (started_) {
            out_.types.back() |= PathPointTypeCloseSubpath;
        }
        started_ = false;
    }

private:
    void keepLine(DevicePoint a, DevicePoint b) {
        moveTo(a);
        lineTo(b);
    }
    // a → b lies wholly outside the box beyond one of its lines: its
    // projection onto the box's boundary winds the same around the box.
    void collapse(DevicePoint a, DevicePoint b) {
        moveTo(box_.clamp(a));
        lineTo(box_.clamp(b));
    }
    // Within an open figure this draws a line instead of starting a new one: a gap between two
    // pieces is bridged and the figure stays in one part.
    void moveTo(DevicePoint p) {
        if (!started_) {
            push(p, PathPointTypeStart);
            started_ = true;
        } else {
            lineTo(p);
        }
    }
    // Needs an open figure, since it reads the last point written. Repeated points are dropped, so
    // a run of pieces collapsed onto one corner of the box leaves a single vertex.
    void lineTo(DevicePoint p) {
        const DevicePoint& last = out_.points.back();
        if (last.x != p.x || last.y != p.y) {
            push(p, PathPointTypeLine);
        }
    }
    void push(DevicePoint p, BYTE type) {
        out_.points.push_back(p);
        out_.types.push_back(type);
    }

    // Both references have to outlive the writer.
    const DeviceBox& box_;
    DeviceOutline& out_;
    // Whether the current figure already has a point in out_.
    bool started_ = false;
};

} // namespace

DeviceBox DeviceBox::around(int width, int height, double grow) {
    // For a surface of 1000 × 500 and no grow, the box runs from -16384 to 17384 in x and from
    // -16384 to 16884 in y.
    const double m = kMargin + grow;
    return {-m, -m, static_cast<double>(width) + m, static_cast<double>(height) + m};
}

DevicePoint DeviceBox::clamp(DevicePoint p) const {
    return {std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)};
}

void DeviceOutline::appendTo(cairo_t* cr) const {
    appendOutline(cr, points, types, [](const DevicePoint& p) { return std::pair{p.x, p.y}; });
}

PathData DeviceOutline::toPathData(FillMode mode) const {
    PathData out;
    out.fillMode = mode;
    out.points.reserve(points.size());
    out.types = types;
    for (const DevicePoint& p : points) {
        out.points.emplace_back(static_cast<REAL>(p.x), static_cast<REAL>(p.y));
    }
    return out;
}

DeviceOutline DeviceOutline::of(const PathData& path, const Affine& toDevice) {
    DeviceOutline out;
    // An affine map takes a curve's control points to those of the mapped curve, so the types
    // carry over one for one.
    out.types = path.types;
    out.points.reserve(path.points.size());
    for (const PointF& p : path.points) {
        out.points.push_back(at(toDevice, p));
    }
    return out;
}

DeviceOutline DeviceOutline::of(const cairo_path_t& path, double dx, double dy) {
    DeviceOutline out;
    auto push = [&](const cairo_path_data_t& d, BYTE type) {
        out.points.push_back({d.point.x + dx, d.point.y + dy});
        out.types.push_back(type);
    };
    // header.length counts the header itself and its points, so d[1] is the first point and a
    // curve element advances by 4.
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const cairo_path_data_t* d = path.data + i;
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            push(d[1], PathPointTypeStart);
            break;
        case CAIRO_PATH_LINE_TO:
            push(d[1], out.points.empty() ? PathPointTypeStart : PathPointTypeLine);
            break;
        case CAIRO_PATH_CURVE_TO:
            if (out.points.empty()) {
                break; // Cairo always opens a figure first
            }
            push(d[1], PathPointTypeBezier);
            push(d[2], PathPointTypeBezier);
            push(d[3], PathPointTypeBezier);
            break;
        case CAIRO_PATH_CLOSE_PATH:
            if (!out.types.empty()) {
                // A close element has no point of its own; it becomes a flag on the last point
                // written.
                out.types.back() |= PathPointTypeCloseSubpath;
            }
            break;
        }
    }
    return out;
}

DeviceOutline DeviceOutline::rectangle(double x, double y, double w, double h,
                                       const Affine& toDevice) {
    DeviceOutline out;
    auto corner = [&](double cx, double cy, BYTE type) {
        // cx and cy are the lambda's own copies, mapped in place. Each corner is mapped
        // separately, so a rotated or sheared rectangle comes out as a parallelogram.
        toDevice.apply(cx, cy);
        out.points.push_back({cx, cy});
        out.types.push_back(type);
    };
    corner(x, y, PathPointTypeStart);
    corner(x + w, y, PathPointTypeLine);
    corner(x + w, y + h, PathPointTypeLine);
    corner(x, y + h, PathPointTypeLine | PathPointTypeCloseSubpath);
    return out;
}

bool DeviceOutline::withinSafeRange(double reach) const {
    // Leaves room for geometry that extends past the points: a reach of 100 lowers the limit to
    // 65436. An empty outline counts as within range.
    const double limit = kSafeCoordinate - reach;
    return std::all_of(points.begin(), points.end(),
                       [&](DevicePoint p) { return inRange(p, limit); });
}

bool withinSafeRange(const PathData& path, const Affine& toDevice, double reach) {
    const double limit = kSafeCoordinate - reach;
    return std::all_of(path.points.begin(), path.points.end(),
                       [&](const PointF& p) { return inRange(at(toDevice, p), limit); });
}

DeviceOutline fillOutlineWithinRange(const DeviceOutline& device, int width, int height) {
    const DeviceBox box = DeviceBox::around(width, height);
    DeviceOutline out;
    FigureWriter writer(box, out);
    const std::vector<DevicePoint>& pts = device.points;
    const size_t n = pts.size();
    size_t start = 0;
    while (start < n) {
        // One figure: [start, end).
        size_t end = start + 1;
        // The first point opens a figure whatever its type; the figure then runs up to the next
        // start point or the end.
        while (end < n && (device.types[end] & kTypeMask) != PathPointTypeStart) {
            ++end;
        }
        // A single NaN or infinite coordinate drops the whole figure. A curve with a NaN point
        // would meet neither early exit of FigureWriter::curve, and both halves would be split
        // again down to kMaxCurveDepth.
        const bool finiteFigure = std::all_of(pts.begin() + static_cast<std::ptrdiff_t>(start),
                                              pts.begin() + static_cast<std::ptrdiff_t>(end),
                                              [](DevicePoint p) { return finite(p); });
        if (finiteFigure) {
            const size_t before = out.points.size();
            DevicePoint current = pts[start];
            const DevicePoint first = current;
            for (size_t i = start + 1; i < end; ++i) {
                const BYTE type = device.types[i] & kTypeMask;
                // A Bézier point without two more in its figure is treated as a line. For a
                // complete triple at 1, 2 and 3, i moves to 3 here and the loop goes on at 4.
                if (type == PathPointTypeBezier && i + 2 < end) {
                    writer.curve(current, pts[i], pts[i + 1], pts[i + 2]);
                    current = pts[i + 2];
                    i += 2;
                } else {
                    writer.line(current, pts[i]);
                    current = pts[i];
                }
            }
            // Fills close every figure; closing it here keeps the closing
            // edge on the same terms as the others.
            writer.line(current, first);
            if (out.points.size() == before) {
                writer.line(first, first); // a lone point still opens a figure
            }
            writer.close();
        }
        start = end;
    }
    return out;
}

Affine userToDevice(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void appendFillPath(cairo_t* cr, const PathData& path, int width, int height) {
    const Affine toDevice = userToDevice(cr);
    // Tested on the path itself, so the usual case builds no device outline.
    if (withinSafeRange(path, toDevice)) {
        path.appendTo(cr);
        return;
    }
    // The outline fails the same range test again inside appendFillOutline and is rewritten there;
    // the lambda serves only that function's in-range branch.
    appendFillOutline(cr, DeviceOutline::of(path, toDevice), width, height,
                      [&](cairo_t* c) { path.appendTo(c); });
}

} // namespace Gdiplus::detail
