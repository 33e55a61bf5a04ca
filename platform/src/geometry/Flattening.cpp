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

std::vector<std::vector<Vec2>> flattenInDouble(const PathData& path, const Affine& toDevice,
                                               double tolerance) {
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
                [&](Vec2 p) { addVertex(figure, p); }, [](const Vec2*) { return false; });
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
        figures = flattenInDouble(path, toDevice, tolerance);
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

} // namespace Gdiplus::detail
