#include "MeshPixelCover.h"

#include <clipper.hpp>

#include <cmath>

namespace PdfRender {

namespace {

// Clipper works on integers: device pixels in 256ths.
constexpr double kGrid = 256.0;
// Beyond this many pixels from the page nothing of a mesh can show.
constexpr double kFarPixels = 1e7;
// Curves of a mesh piece are flattened to within this many pixels.
constexpr double kFlatness = 0.05;

} // namespace

std::vector<Polygon> meshPixelCover(const GfxPath* path, const Affine& userToDevice) {
    std::vector<Polygon> result;
    if (path == nullptr) {
        return result;
    }
    // The 256th of a pixel right and down, on the grid's own units.
    const Affine shifted = Affine::then(userToDevice, Affine::translate(1.0 / kGrid, 1.0 / kGrid));
    ClipperLib::ClipperOffset offset;
    for (const Polygon& polygon : flatten(path, shifted, kFlatness)) {
        ClipperLib::Path points;
        points.reserve(polygon.size());
        for (const auto& [x, y] : polygon) {
            if (!(std::fabs(x) < kFarPixels && std::fabs(y) < kFarPixels)) {
                return result;
            }
            points.emplace_back(static_cast<ClipperLib::cInt>(std::llround(x * kGrid)),
                                static_cast<ClipperLib::cInt>(std::llround(y * kGrid)));
        }
        // Clipper turns the orientations round when the lowest polygon runs
        // the way of a hole: a piece grows outward whichever way it runs.
        offset.AddPath(points, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    }
    ClipperLib::Paths grown;
    offset.Execute(grown, 0.5 * kGrid);
    for (const ClipperLib::Path& p : grown) {
        Polygon polygon;
        polygon.reserve(p.size());
        for (const ClipperLib::IntPoint& point : p) {
            polygon.emplace_back(static_cast<double>(point.X) / kGrid,
                                 static_cast<double>(point.Y) / kGrid);
        }
        result.push_back(std::move(polygon));
    }
    return result;
}

} // namespace PdfRender
