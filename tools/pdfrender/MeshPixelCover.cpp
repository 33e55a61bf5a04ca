#include "MeshPixelCover.h"

#include "ClipperGrid.h"

#include <cmath>

namespace PdfRender {

namespace {

// Beyond this many pixels from the page nothing of a mesh can show.
constexpr double kFarPixels = 1e7;
// Curves of a mesh piece are flattened to within this many pixels.
constexpr double kFlatness = 0.05;

} // namespace

std::vector<Polygon> meshPixelCover(const GfxPath* path, const Affine& userToDevice) {
    if (path == nullptr) {
        return {};
    }
    // The 256th of a pixel right and down, on the grid's own units.
    const Affine shifted =
        Affine::then(userToDevice, Affine::translate(1.0 / kClipperGrid, 1.0 / kClipperGrid));
    ClipperLib::ClipperOffset offset;
    for (const Polygon& polygon : flatten(path, shifted, kFlatness)) {
        for (const auto& [x, y] : polygon) {
            if (!(std::fabs(x) < kFarPixels && std::fabs(y) < kFarPixels)) {
                return {};
            }
        }
        // Clipper turns the orientations round when the lowest polygon runs
        // the way of a hole: a piece grows outward whichever way it runs.
        offset.AddPath(toClipper(polygon), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    }
    ClipperLib::Paths grown;
    offset.Execute(grown, 0.5 * kClipperGrid);
    return fromClipper(grown);
}

} // namespace PdfRender
