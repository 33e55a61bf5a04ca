/*
 * Measures, transforms and draws point-and-type outlines, and builds the ellipse and rectangle
 * figures. Points and types are parallel arrays, and the code indexes both with one counter, so
 * they must stay equally long. A curve is stored as three Bezier points, its start being the point
 * just before them; bounds() relies on this to rebuild each cubic and find its extrema.
 */
#include "geometry/PathData.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus::detail {
namespace {

// Strips flags such as CloseSubpath, so that a curve or line point which also closes its figure is
// still recognised by its kind.
constexpr BYTE kTypeMask = PathPointTypePathTypeMask;

// Starts inside out, so the first add() sets all four sides. With no add() the size would be minus
// infinity, which is why bounds() returns early for an empty path.
struct Extent {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// Parameters in (0, 1) where one coordinate of the cubic p0..p3 has an extremum.
int cubicExtrema(double p0, double p1, double p2, double p3, double t[2]) {
    // Coefficients of a*t*t + b*t + c, the derivative of the cubic divided by 3; its roots are the
    // candidate extrema.
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    int n = 0;
    auto keep = [&](double v) {
        // The ends t = 0 and t = 1 are left out because bounds() adds the end points itself.
        if (v > 0.0 && v < 1.0) {
            t[n++] = v;
        }
    };
    // Without a quadratic term the derivative is linear, and dividing by 2a would fail. For 0, 1,
    // 1, 0: a = 0, b = -2, c = 1, so t = 0.5, where cubicAt gives 0.75.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) {
            keep(-c / b);
        }
        return n;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) {
        return 0;
    }
    const double root = std::sqrt(disc);
    // When disc is 0 both roots coincide and t holds the value twice, which merely adds the same
    // point twice to the extent.
    keep((-b + root) / (2.0 * a));
    keep((-b - root) / (2.0 * a));
    return n;
}

double cubicAt(double p0, double p1, double p2, double p3, double t) {
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

} // namespace

// Moving the control points is enough: the affine image of a Bezier curve is the curve of the
// transformed control points, so types carry over unchanged.
PathData PathData::transformed(const Affine& m) const {
    PathData out;
    out.types = types;
    out.fillMode = fillMode;
    out.points.reserve(points.size());
    for (const PointF& p : points) {
        out.points.push_back(m.apply(p));
    }
    return out;
}

RectF PathData::bounds() const {
    if (points.empty()) {
        return RectF();
    }
    Extent e;
    for (size_t i = 0; i < points.size(); ++i) {
        const BYTE type = types[i] & kTypeMask;
        if (type == PathPointTypeBezier && i >= 1 && i + 2 < points.size()) {
            const PointF& p0 = points[i - 1];
            const PointF& p1 = points[i];
            const PointF& p2 = points[i + 1];
            const PointF& p3 = points[i + 2];
            e.add(p3.X, p3.Y);
            // An extremum in x widens only x, one in y only y: pair each with a
            // coordinate already inside the extent (p3's).
            double t[2];
            const int nx = cubicExtrema(p0.X, p1.X, p2.X, p3.X, t);
            for (int k = 0; k < nx; ++k) {
                e.add(cubicAt(p0.X, p1.X, p2.X, p3.X, t[k]), p3.Y);
            }
            const int ny = cubicExtrema(p0.Y, p1.Y, p2.Y, p3.Y, t);
            for (int k = 0; k < ny; ++k) {
                e.add(p3.X, cubicAt(p0.Y, p1.Y, p2.Y, p3.Y, t[k]));
            }
            // Together with the loop's own increment this steps past the whole triple.
            i += 2;
        } else {
            // Start and Line points land here, as does a Bezier point without a full triple, which
            // counts as a plain point.
            e.add(points[i].X, points[i].Y);
        }
    }
    return RectF(static_cast<REAL>(e.minX), static_cast<REAL>(e.minY),
                 static_cast<REAL>(e.maxX - e.minX), static_cast<REAL>(e.maxY - e.minY));
}

void PathData::appendTo(cairo_t* cr) const {
    appendOutline(cr, points, types, [](const PointF& p) {
        return std::pair{static_cast<double>(p.X), static_cast<double>(p.Y)};
    });
}

// Thirteen points: a start and four triples, the last ending where the figure began. For (0, 0,
// 100, 50) the centre is (50, 25) and the start (100, 25), and the first curve runs to (50, 50).
void addEllipseFigure(PathData& path, REAL x, REAL y, REAL w, REAL h) {
    const double rx = static_cast<double>(w) / 2.0, ry = static_cast<double>(h) / 2.0;
    const double cx = static_cast<double>(x) + rx, cy = static_cast<double>(y) + ry;
    const double kx = rx * kQuarterArcKappa, ky = ry * kQuarterArcKappa;
    auto pt = [&](double px, double py, BYTE type) {
        path.push(static_cast<REAL>(px), static_cast<REAL>(py), type);
    };
    const BYTE b = PathPointTypeBezier;
    pt(cx + rx, cy, PathPointTypeStart);
    pt(cx + rx, cy + ky, b);
    pt(cx + kx, cy + ry, b);
    pt(cx, cy + ry, b);
    pt(cx - kx, cy + ry, b);
    pt(cx - rx, cy + ky, b);
    pt(cx - rx, cy, b);
    pt(cx - rx, cy - ky, b);
    pt(cx - kx, cy - ry, b);
    pt(cx, cy - ry, b);
    pt(cx + kx, cy - ry, b);
    pt(cx + rx, cy - ky, b);
    pt(cx + rx, cy, b | PathPointTypeCloseSubpath);
}

void addRectangleFigure(PathData& path, REAL x, REAL y, REAL w, REAL h) {
    path.push(x, y, PathPointTypeStart);
    path.push(x + w, y, PathPointTypeLine);
    path.push(x + w, y + h, PathPointTypeLine);
    // The fourth side is not stored; the close flag draws it. For (10, 20, 30, 40) the corners are
    // (10, 20), (40, 20), (40, 60), (10, 60).
    path.push(x, y + h, PathPointTypeLine | PathPointTypeCloseSubpath);
}

} // namespace Gdiplus::detail
