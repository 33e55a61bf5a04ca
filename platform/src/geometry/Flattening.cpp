#include "geometry/Flattening.h"

#include "core/CairoPtr.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus::detail {
namespace {

bool same(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

void addVertex(std::vector<Vec2>& figure, Vec2 p) {
    if (!same(figure.back(), p)) {
        figure.push_back(p);
    }
}

// Every figure is taken as closed: a last vertex on the first goes.
void dropClosingVertices(std::vector<std::vector<Vec2>>& figures) {
    for (auto& figure : figures) {
        if (figure.size() > 1 && same(figure.front(), figure.back())) {
            figure.pop_back();
        }
    }
}

// How far from focus.centre a cubic's hull may come, at least (0 when the
// centre may lie inside it): the nearest of the segments between its points.
double nearestReach(const FanFocus& focus, const Vec2* d) {
    const Vec2 c = focus.centre;
    auto side = [&](Vec2 a, Vec2 b) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (int i = 0; i < 4; ++i) {
        // The hull is the union of the triangles of three of its points.
        const Vec2 a = d[(i + 1) % 4], b = d[(i + 2) % 4], e = d[(i + 3) % 4];
        const double s0 = side(a, b), s1 = side(b, e), s2 = side(e, a);
        if ((s0 >= 0.0 && s1 >= 0.0 && s2 >= 0.0) || (s0 <= 0.0 && s1 <= 0.0 && s2 <= 0.0)) {
            return 0.0;
        }
    }
    double nearest2 = INFINITY;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            const double ex = d[j].x - d[i].x, ey = d[j].y - d[i].y;
            const double len2 = ex * ex + ey * ey;
            const double t =
                len2 > 0.0
                    ? std::clamp(((c.x - d[i].x) * ex + (c.y - d[i].y) * ey) / len2, 0.0, 1.0)
                    : 0.0;
            const double dx = d[i].x + t * ex - c.x, dy = d[i].y + t * ey - c.y;
            nearest2 = std::min(nearest2, dx * dx + dy * dy);
        }
    }
    return std::sqrt(nearest2);
}

// The tolerance for a cubic of device points d: tolerance where the fan is
// seen (or everywhere without a focus), relaxed for pieces clear of its box.
double toleranceFor(const FanFocus* focus, const Vec2* d, double tolerance) {
    if (focus == nullptr) {
        return tolerance;
    }
    const bool clear = std::all_of(d, d + 4, [&](Vec2 p) { return p.x < focus->x0; }) ||
                       std::all_of(d, d + 4, [&](Vec2 p) { return p.x > focus->x1; }) ||
                       std::all_of(d, d + 4, [&](Vec2 p) { return p.y < focus->y0; }) ||
                       std::all_of(d, d + 4, [&](Vec2 p) { return p.y > focus->y1; });
    if (!clear) {
        return tolerance;
    }
    const Vec2 c = focus->centre;
    const double farthest = std::max(std::hypot(std::max(c.x - focus->x0, focus->x1 - c.x),
                                                std::max(c.y - focus->y0, focus->y1 - c.y)),
                                     1.0);
    const double reach = nearestReach(*focus, d);
    return std::max(tolerance, kFanRampError * reach * reach / farthest);
}

std::vector<std::vector<Vec2>> flattenInDouble(const PathData& path, const Affine& toDevice,
                                               double tolerance, const FanFocus* focus) {
    std::vector<std::vector<Vec2>> figures;
    auto at = [&](size_t i) {
        return Vec2{static_cast<double>(path.points[i].X), static_cast<double>(path.points[i].Y)};
    };
    for (size_t i = 0; i < path.points.size(); ++i) {
        const BYTE type = path.types[i] & PathPointTypePathTypeMask;
        if (type == PathPointTypeStart || figures.empty()) {
            figures.push_back({at(i)});
        } else if (type == PathPointTypeBezier && i + 2 < path.points.size()) {
            std::vector<Vec2>& figure = figures.back();
            flattenCubic(
                toDevice, tolerance, figure.back(), at(i), at(i + 1), at(i + 2),
                [&](Vec2 p) { addVertex(figure, p); },
                [&](const Vec2* d, double chordError) {
                    // The relaxed tolerance is never below tolerance.
                    return focus != nullptr && !(chordError > toleranceFor(focus, d, tolerance));
                });
            i += 2;
        } else {
            addVertex(figures.back(), at(i));
        }
    }
    return figures;
}

} // namespace

bool withinFixedPoint(const PathData& path, const Affine& toDevice) {
    return std::all_of(path.points.begin(), path.points.end(), [&](const PointF& p) {
        double x = p.X, y = p.Y;
        toDevice.apply(x, y);
        return std::fabs(x) <= kFixedPointLimit && std::fabs(y) <= kFixedPointLimit;
    });
}

std::vector<std::vector<Vec2>> flattenFigures(const PathData& path, const Affine& toDevice,
                                              double tolerance) {
    std::vector<std::vector<Vec2>> figures;
    if (!withinFixedPoint(path, toDevice)) {
        figures = flattenInDouble(path, toDevice, tolerance, nullptr);
        dropClosingVertices(figures);
        return figures;
    }
    // Paths are not clipped to the surface while they are built: a one-pixel
    // surface serves any extent.
    SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    CairoPtr cr(cairo_create(scratch.get()));
    const cairo_matrix_t m = toDevice.toCairo();
    cairo_set_matrix(cr.get(), &m);
    cairo_set_tolerance(cr.get(), tolerance);
    path.appendTo(cr.get());
    readFlatPath(
        cr.get(),
        [&](double x, double y) {
            figures.push_back({Vec2{x, y}});
        },
        [&](double x, double y) {
            if (!figures.empty()) {
                addVertex(figures.back(), {x, y});
            }
        },
        [] {});
    dropClosingVertices(figures);
    return figures;
}

std::vector<std::vector<Vec2>> flattenFigures(const PathData& path, const Affine& toDevice,
                                              double tolerance, const FanFocus& focus) {
    // A boundary near the box has few vertices at any tolerance: Cairo
    // flattens it, on its own grid. One reaching far beyond the box is
    // flattened here, finely only where it is seen.
    const double w = focus.x1 - focus.x0, h = focus.y1 - focus.y0;
    const bool near = std::all_of(path.points.begin(), path.points.end(), [&](const PointF& p) {
        double x = p.X, y = p.Y;
        toDevice.apply(x, y);
        return x >= focus.x0 - w && x <= focus.x1 + w && y >= focus.y0 - h && y <= focus.y1 + h;
    });
    if (near) {
        return flattenFigures(path, toDevice, tolerance);
    }
    std::vector<std::vector<Vec2>> figures = flattenInDouble(path, toDevice, tolerance, &focus);
    dropClosingVertices(figures);
    return figures;
}

} // namespace Gdiplus::detail
