#pragma once

#include "Affine.h"
#include "PathConversion.h"

#include "Core/SmartPtr.h"
#include "Drawing/Path.h"

#include <cstdint>
#include <vector>

class GfxPath;

namespace PdfRender {

// The drawing model fills and clips every path with the even-odd rule. A PDF
// path painted with the nonzero rule has the same interior under both rules
// unless its subpaths overlap with the same orientation or cross themselves;
// then the even-odd fill would punch holes that the document does not have.
//
// NonZeroFill decides which case a path is, with work bounded by the size of
// the path:
// - outlines that neither cross nor touch (the common case: glyphs, shapes,
//   flattened maps) are checked on a grid in time proportional to their
//   size; of those, the subpaths that do not bound the nonzero interior (an
//   inner contour of the same orientation) are dropped, the others kept with
//   their exact curves;
// - small crossing outlines are rewritten with Clipper into non-overlapping
//   polygons (outer outlines and holes) whose even-odd interior is the
//   nonzero interior;
// - anything larger is left to the platform's winding fill in an offscreen
//   raster (see OffscreenRaster.h): `raster` is set and `devicePolygons`
//   holds the outline in device pixels.
struct NonZeroOutline {
    // The path to use: the original, or the rewritten polygons, both mapped
    // from user space by userToOutput. Unused when raster is set.
    Core::SmartPtr<Drawing::Path> path;
    bool rewritten = false;
    bool raster = false;
    std::vector<Polygon> devicePolygons;
    // Vertices, grid cells and edge pairs counted on the way: the measure
    // of the work the decision took, bounded by the budget below.
    std::int64_t work = 0;
};

// The budget of the cheap tests: a fixed allowance plus a multiple of the
// path's vertex count, so that any outline without crossings of short edges
// stays exact however long it is.
std::int64_t nonZeroWorkBudget(std::int64_t vertices);
// Largest outline, and largest number of crossings, that Clipper rewrites.
constexpr std::int64_t kExactRewriteVertices = 4000;
constexpr std::size_t kExactRewriteCrossings = 2000;

// userToDevice maps the path's user space to device pixels: the rewritten
// polygons follow the curves to within a tenth of a pixel.
NonZeroOutline nonZeroOutline(const GfxPath* path, const Affine& userToDevice,
                              const Affine& userToOutput);

} // namespace PdfRender
