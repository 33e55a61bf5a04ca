/*
 * Converts device-pixel polygons to Clipper's integer paths and back by scaling with the grid.
 * Polygons and points keep their number and order, and within the limit a round trip moves a
 * coordinate by at most 1/512 pixel.
 */
#include "ClipperGrid.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

// Clamping comes first, so that even an infinite value gives llround a result that fits 64 bits.
// 10.3 becomes 2637 and returns as about 10.3008.
ClipperLib::cInt onGrid(double pixels) {
    return static_cast<ClipperLib::cInt>(
        std::llround(std::clamp(pixels, -kClipperLimit, kClipperLimit) * kClipperGrid));
}

} // namespace

ClipperLib::Path toClipper(const Polygon& polygon) {
    ClipperLib::Path path;
    path.reserve(polygon.size());
    for (const auto& [x, y] : polygon) {
        path.emplace_back(onGrid(x), onGrid(y));
    }
    return path;
}

ClipperLib::Paths toClipper(const std::vector<Polygon>& polygons) {
    ClipperLib::Paths paths;
    paths.reserve(polygons.size());
    for (const Polygon& polygon : polygons) {
        paths.push_back(toClipper(polygon));
    }
    return paths;
}

std::vector<Polygon> fromClipper(const ClipperLib::Paths& paths) {
    std::vector<Polygon> polygons;
    polygons.reserve(paths.size());
    for (const ClipperLib::Path& path : paths) {
        Polygon polygon;
        polygon.reserve(path.size());
        for (const ClipperLib::IntPoint& point : path) {
            // The grid is a power of two, so this division adds no rounding error.
            polygon.emplace_back(static_cast<double>(point.X) / kClipperGrid,
                                 static_cast<double>(point.Y) / kClipperGrid);
        }
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

} // namespace PdfRender
