#pragma once

#include "Affine.h"

#include "Core/SmartPtr.h"
#include "Drawing/Path.h"

#include <optional>
#include <vector>

class GfxPath;
class GfxSubpath;

namespace PdfRender {

// An axis-aligned rectangle in double precision: [x0, x1] x [y0, y1].
struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

    bool isEmpty() const { return !(x1 > x0 && y1 > y0); }
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool contains(const Box& other) const {
        return x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1;
    }
    static Box intersection(const Box& p, const Box& q);
    // The bounds of the four corners of box mapped by m.
    static Box transformed(const Box& box, const Affine& m);
};

// A closed polygon of device points, as the fill-rule code works on them.
using Polygon = std::vector<std::pair<double, double>>;

// The model path of a Poppler path, every point mapped by m (identity: the
// path's own user space). Null for a path with no points or with points that
// are not finite after the mapping.
Core::SmartPtr<Drawing::Path> toModelPath(const GfxPath* path, const Affine& m = Affine());

// The rectangle a path outlines when, after mapping by m, it is one closed
// axis-aligned rectangle (4 corners, lines only); nothing otherwise.
std::optional<Box> asAxisAlignedBox(const GfxPath* path, const Affine& m);

// The path mapped by m and its curves flattened to within tolerance (in the
// units after the mapping), one polygon per subpath with at least 3 points.
std::vector<Polygon> flatten(const GfxPath* path, const Affine& m, double tolerance);

// Appends the points of the cubic curve from (px[0], py[0]) through the
// control points to (px[3], py[3]), within tolerance of it: the end points of
// its chords after the start, at most 256 of them.
void appendFlattenedCubic(Polygon& polygon, const double (&px)[4], const double (&py)[4],
                          double tolerance);

// One subpath mapped by m and flattened to within tolerance (open or closed,
// as many points as it has).
Polygon flattenSubpath(const GfxSubpath* sub, const Affine& m, double tolerance);

// A closed model path through the polygon points, each mapped by m.
Core::SmartPtr<Drawing::Path> polygonsToModelPath(const std::vector<Polygon>& polygons,
                                                  const Affine& m);

} // namespace PdfRender
