#include "NonZeroFill.h"

#include "ClipperGrid.h"
#include "PathConversion.h"

#include "GfxState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PdfRender {

namespace {

constexpr double kTolerancePixels = 0.1;

struct Bounds {
    double x0, y0, x1, y1;
    bool overlaps(const Bounds& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

Bounds boundsOf(const Polygon& polygon) {
    Bounds b{polygon[0].first, polygon[0].second, polygon[0].first, polygon[0].second};
    for (const auto& [x, y] : polygon) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
    }
    return b;
}

// True for a polygon that turns one way only and goes round once: a convex
// outline, whose interior is the same under both rules.
bool isConvex(const Polygon& polygon) {
    const std::size_t n = polygon.size();
    int sign = 0;
    double turning = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p0 = polygon[i];
        const auto& p1 = polygon[(i + 1) % n];
        const auto& p2 = polygon[(i + 2) % n];
        const double ax = p1.first - p0.first;
        const double ay = p1.second - p0.second;
        const double bx = p2.first - p1.first;
        const double by = p2.second - p1.second;
        const double cross = ax * by - ay * bx;
        if ((ax == 0.0 && ay == 0.0) || (bx == 0.0 && by == 0.0)) {
            continue;
        }
        const int s = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
        if (s != 0) {
            if (sign != 0 && s != sign) {
                return false;
            }
            sign = s;
        }
        turning += std::atan2(cross, ax * bx + ay * by);
    }
    return std::fabs(std::fabs(turning) - 2.0 * std::numbers::pi) < 0.01 || sign == 0;
}

bool sameUnderBothRules(const std::vector<Polygon>& polygons) {
    if (polygons.size() > 32) {
        return false;
    }
    std::vector<Bounds> bounds;
    for (const Polygon& polygon : polygons) {
        if (!isConvex(polygon)) {
            return false;
        }
        bounds.push_back(boundsOf(polygon));
    }
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        for (std::size_t j = i + 1; j < bounds.size(); ++j) {
            if (bounds[i].overlaps(bounds[j])) {
                return false;
            }
        }
    }
    return true;
}

double totalArea(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const ClipperLib::Path& p : paths) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area);
}

} // namespace

NonZeroOutline nonZeroOutline(const GfxPath* path, const Affine& userToDevice,
                              const Affine& userToOutput) {
    NonZeroOutline result;
    result.path = toModelPath(path, userToOutput);
    if (result.path.isNull()) {
        return result;
    }
    const std::vector<Polygon> polygons = flatten(path, userToDevice, kTolerancePixels);
    if (polygons.empty() || sameUnderBothRules(polygons)) {
        return result;
    }
    const std::optional<Affine> deviceToUser = userToDevice.inverse();
    if (!deviceToUser) {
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
        return result;
    }
    const std::vector<Polygon> outlines = fromClipper(nonZero);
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
