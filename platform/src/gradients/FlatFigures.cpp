/*
 * Turns a path into polygons by letting Cairo flatten its curves on a scratch surface, then
 * splitting the flat element list at each move-to. A figure's closing side is implied, not stored
 * as a repeated first vertex. The vertices come back in the path's own coordinates, since
 * cairo_copy_path_flat returns user space; toDevice sets the scale at which tolerance is measured.
 */
#include "FlatFigures.h"

#include "../CairoPtr.h"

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

} // namespace

std::vector<std::vector<Vec2>> flattenFigures(const PathData& path, const Affine& toDevice,
                                              double tolerance) {
    // Paths are not clipped to the surface while they are built: a one-pixel
    // surface serves any extent.
    SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    CairoPtr cr(cairo_create(scratch.get()));
    const cairo_matrix_t m = toDevice.toCairo();
    cairo_set_matrix(cr.get(), &m);
    cairo_set_tolerance(cr.get(), tolerance);
    path.appendTo(cr.get());
    CairoPathPtr flat(cairo_copy_path_flat(cr.get()));

    std::vector<std::vector<Vec2>> figures;
    if (flat == nullptr || flat->status != CAIRO_STATUS_SUCCESS) {
        return figures;
    }
    // header.length counts the header and its points, so adding it lands on the next header.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& d = flat->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            // Cairo follows a close-path with a move-to, so a closed figure can leave a
            // single-vertex figure behind it.
            figures.emplace_back();
            figures.back().push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
            break;
        case CAIRO_PATH_LINE_TO:
            if (!figures.empty()) {
                addVertex(figures.back(), {flat->data[i + 1].point.x, flat->data[i + 1].point.y});
            }
            break;
        case CAIRO_PATH_CURVE_TO: // absent from a flattened path
        case CAIRO_PATH_CLOSE_PATH:
            break;
        }
    }
    for (auto& figure : figures) {
        if (figure.size() > 1 && same(figure.front(), figure.back())) {
            figure.pop_back();
        }
    }
    return figures;
}

} // namespace Gdiplus::detail
