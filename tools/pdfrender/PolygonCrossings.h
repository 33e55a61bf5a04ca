#pragma once

#include "PathConversion.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace PdfRender {

// The polygon without repeated consecutive points (nor a last point equal
// to the first), which the scan below would take for touching edges.
Polygon withoutRepeatedPoints(Polygon polygon);

// Whether the edges of closed polygons cross or touch one another, found on
// a uniform grid of about one cell per edge so that outlines of short edges
// (flattened curves, maps) cost time in proportion to their size. Two
// consecutive edges of one polygon meet at their shared point and are not
// counted. Touching (a point on another edge, collinear overlap) counts as a
// crossing: the callers treat a crossing as "cannot decide cheaply".
//
// The scan counts its work (cells visited and edge pairs tested) and stops
// when it would exceed the budget, or when it has found crossingLimit
// crossings; the same input always stops at the same place.
struct CrossingScan {
    bool complete = false;     // every pair was tested, or the crossing limit was reached
    std::size_t crossings = 0; // crossings found (each pair once)
    std::int64_t work = 0;     // cells and pairs counted
};
CrossingScan scanCrossings(const std::vector<Polygon>& polygons, std::int64_t workBudget,
                           std::size_t crossingLimit);

// For polygons that neither cross nor touch (complete scan, no crossing):
// which of them bound the nonzero interior. Each polygon separates the
// region just outside it from the region just inside; it is kept when the
// nonzero rule puts exactly one of the two inside. The even-odd interior of
// the kept polygons is the nonzero interior of all. Nothing when the
// containment tests would exceed the work budget (counted in edges visited).
std::optional<std::vector<bool>> nonZeroBoundaries(const std::vector<Polygon>& polygons,
                                                   std::int64_t workBudget, std::int64_t& work);

} // namespace PdfRender
