#include "StrokeOutline.h"

#include "GfxState.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

constexpr double kGrid = 256.0;
constexpr double kGridLimit = 1e9;

ClipperLib::Path toClipper(const Polygon& polygon) {
    ClipperLib::Path p;
    p.reserve(polygon.size());
    for (const auto& [x, y] : polygon) {
        p.emplace_back(static_cast<ClipperLib::cInt>(
                           std::llround(std::clamp(x, -kGridLimit, kGridLimit) * kGrid)),
                       static_cast<ClipperLib::cInt>(
                           std::llround(std::clamp(y, -kGridLimit, kGridLimit) * kGrid)));
    }
    return p;
}

} // namespace

std::vector<Polygon> strokeOutline(const GfxPath* path, const Affine& userToDevice,
                                   double widthPixels, int cap, int join, double miterLimit) {
    std::vector<Polygon> result;
    if (path == nullptr || !(widthPixels > 0.0) || !std::isfinite(widthPixels)) {
        return result;
    }
    const ClipperLib::JoinType joinType =
        join == 1 ? ClipperLib::jtRound : (join == 2 ? ClipperLib::jtSquare : ClipperLib::jtMiter);
    const ClipperLib::EndType openEnd =
        cap == 1 ? ClipperLib::etOpenRound
                 : (cap == 2 ? ClipperLib::etOpenSquare : ClipperLib::etOpenButt);
    ClipperLib::ClipperOffset offset(std::max(miterLimit, 1.0), 0.1 * kGrid);
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath* sub = path->getSubpath(i);
        const Polygon polygon = flattenSubpath(sub, userToDevice, 0.1);
        if (!polygon.empty()) {
            offset.AddPath(toClipper(polygon), joinType,
                           sub->isClosed() ? ClipperLib::etClosedLine : openEnd);
        }
    }
    ClipperLib::Paths solution;
    offset.Execute(solution, 0.5 * widthPixels * kGrid);
    for (const ClipperLib::Path& p : solution) {
        Polygon polygon;
        for (const ClipperLib::IntPoint& point : p) {
            polygon.emplace_back(static_cast<double>(point.X) / kGrid,
                                 static_cast<double>(point.Y) / kGrid);
        }
        result.push_back(std::move(polygon));
    }
    return result;
}

} // namespace PdfRender
