/*
 * Finds a way to draw a nonzero path under the even-odd rule. The subpaths are flattened in device
 * space, and a scan for crossings then picks the route: keep or drop whole subpaths, rewrite
 * through Clipper, or hand the polygons on for a raster. The scan and the boundary test share one
 * work budget. The mapped original is stored in the result first, so an early return leaves it in
 * force.
 */
#include "NonZeroFill.h"

#include "ClipperGrid.h"
#include "PathConversion.h"
#include "PolygonCrossings.h"

#include "GfxState.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

constexpr double kTolerancePixels = 0.1;

// The signed areas are summed before the sign is dropped, so holes, which run the other way,
// subtract: an outline of 100 with a hole of -36 gives 64.
double totalArea(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const ClipperLib::Path& p : paths) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area);
}

// The subpaths of path whose flags are set, mapped by m.
Core::SmartPtr<Drawing::Path> keptSubpaths(const GfxPath* path, const std::vector<int>& subpathOf,
                                           const std::vector<bool>& kept, const Affine& m) {
    // kept is indexed by polygon, and subpathOf leads back to the subpath: with subpathOf {0, 2},
    // kept[1] speaks for subpath 2.
    GfxPath selected;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i]) {
            continue;
        }
        const GfxSubpath* sub = path->getSubpath(subpathOf[i]);
        const int n = sub->getNumPoints();
        selected.moveTo(sub->getX(0), sub->getY(0));
        int j = 1;
        while (j < n) {
            // A flagged point starts a curve: j and j + 1 are its control points and j + 2 its
            // end. The bound keeps a curve cut short from reading past the last point; its points
            // become line ends.
            if (sub->getCurve(j) && j + 2 < n) {
                selected.curveTo(sub->getX(j), sub->getY(j), sub->getX(j + 1), sub->getY(j + 1),
                                 sub->getX(j + 2), sub->getY(j + 2));
                j += 3;
            } else {
                selected.lineTo(sub->getX(j), sub->getY(j));
                ++j;
            }
        }
        selected.close();
    }
    Core::SmartPtr<Drawing::Path> result = toModelPath(&selected, m);
    // An empty path stands in for null, so the caller gets a path object either way.
    return result.isNull() ? Core::makeSmart<Drawing::Path>() : result;
}

} // namespace

std::int64_t nonZeroWorkBudget(std::int64_t vertices) {
    return 200000 + 16 * vertices;
}

NonZeroOutline nonZeroOutline(const GfxPath* path, const Affine& userToDevice,
                              const Affine& userToOutput) {
    NonZeroOutline result;
    result.path = toModelPath(path, userToOutput);
    if (result.path.isNull()) {
        return result;
    }
    std::vector<Polygon> polygons;
    std::vector<int> subpathOf;
    std::int64_t vertices = 0;
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        Polygon polygon = withoutRepeatedPoints(
            flattenSubpath(path->getSubpath(i), userToDevice, kTolerancePixels));
        for (const auto& [x, y] : polygon) {
            if (!std::isfinite(x) || !std::isfinite(y)) {
                return result; // the model path's own checks decide what is drawn
            }
        }
        // Fewer than three points enclose nothing. Skipping them makes polygon and subpath numbers
        // differ, hence subpathOf.
        if (polygon.size() >= 3) {
            vertices += static_cast<std::int64_t>(polygon.size());
            polygons.push_back(std::move(polygon));
            subpathOf.push_back(i);
        }
    }
    if (polygons.empty()) {
        return result;
    }
    const std::int64_t budget = nonZeroWorkBudget(vertices);
    // Up to 4000 vertices the limit is 2001, one more than Clipper is given, so that 2000
    // crossings can be told from too many. For longer outlines a single crossing already rules out
    // both exact routes.
    const std::size_t crossingLimit =
        vertices <= kExactRewriteVertices ? kExactRewriteCrossings + 1 : 1;
    const CrossingScan scan = scanCrossings(polygons, budget, crossingLimit);
    result.work = scan.work;
    if (scan.complete && scan.crossings == 0) {
        std::int64_t work = 0;
        // Only what the scan left of the budget may be spent here. Without an answer, a small
        // outline still goes on to Clipper and a larger one to the raster.
        const std::optional<std::vector<bool>> kept =
            nonZeroBoundaries(polygons, budget - scan.work, work);
        result.work += work;
        if (kept) {
            // With every subpath kept, the original already fills correctly and is returned
            // unrewritten.
            if (std::all_of(kept->begin(), kept->end(), [](bool k) { return k; })) {
                return result;
            }
            result.path = keptSubpaths(path, subpathOf, *kept, userToOutput);
            result.rewritten = true;
            return result;
        }
    }
    const bool exact = scan.complete && vertices <= kExactRewriteVertices &&
                       scan.crossings <= kExactRewriteCrossings;
    if (!exact) {
        result.raster = true;
        result.devicePolygons = std::move(polygons);
        return result;
    }
    const std::optional<Affine> deviceToUser = userToDevice.inverse();
    if (!deviceToUser) {
        // Without an inverse the device polygons cannot be mapped back to user space, so the
        // original path stays.
        return result;
    }
    const ClipperLib::Paths input = toClipper(polygons);
    ClipperLib::Paths evenOdd;
    ClipperLib::Paths nonZero;
    ClipperLib::SimplifyPolygons(input, evenOdd, ClipperLib::pftEvenOdd);
    ClipperLib::SimplifyPolygons(input, nonZero, ClipperLib::pftNonZero);
    const double areaEvenOdd = totalArea(evenOdd);
    const double areaNonZero = totalArea(nonZero);
    // The nonzero interior contains the even-odd one; equal areas mean equal
    // interiors, and the original (with its exact curves) is kept.
    if (areaNonZero - areaEvenOdd <= 1e-9 * areaNonZero + kClipperGrid) {
        // Areas are in squared grid units, so the fixed part of the tolerance amounts to
        // 1/kClipperGrid of a pixel.
        return result;
    }
    const std::vector<Polygon> outlines = fromClipper(nonZero);
    // The outlines are in device space: they go back to user space first, then to the output.
    Core::SmartPtr<Drawing::Path> rewritten =
        polygonsToModelPath(outlines, Affine::then(*deviceToUser, userToOutput));
    if (rewritten.isNull()) {
        // Nothing of the nonzero interior is left to fill.
        result.path = Core::makeSmart<Drawing::Path>();
    } else {
        result.path = rewritten;
    }
    result.rewritten = true;
    return result;
}

} // namespace PdfRender
