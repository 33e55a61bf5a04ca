/*
 * Flattens each subpath into device pixels, offsets them all together on Clipper's integer grid
 * and converts the outline back to pixels.
 */
#include "StrokeOutline.h"

#include "ClipperGrid.h"

#include "GfxState.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

std::vector<Polygon> strokeOutline(const GfxPath* path, const Affine& userToDevice,
                                   double widthPixels, int cap, int join, double miterLimit) {
    // The negated comparison also turns away a NaN width.
    if (path == nullptr || !(widthPixels > 0.0) || !std::isfinite(widthPixels)) {
        return {};
    }
    const ClipperLib::JoinType joinType =
        join == 1 ? ClipperLib::jtRound : (join == 2 ? ClipperLib::jtSquare : ClipperLib::jtMiter);
    const ClipperLib::EndType openEnd =
        cap == 1 ? ClipperLib::etOpenRound
                 : (cap == 2 ? ClipperLib::etOpenSquare : ClipperLib::etOpenButt);
    ClipperLib::ClipperOffset offset(std::max(miterLimit, 1.0), 0.1 * kClipperGrid);
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath* sub = path->getSubpath(i);
        const Polygon polygon = flattenSubpath(sub, userToDevice, 0.1);
        if (!polygon.empty()) {
            // A closed subpath is offset as a line on both sides, giving a ring rather than a
            // filled shape.
            offset.AddPath(toClipper(polygon), joinType,
                           sub->isClosed() ? ClipperLib::etClosedLine : openEnd);
        }
    }
    ClipperLib::Paths solution;
    // Half the width goes to each side: 3 pixels become 1.5 times the grid scale.
    offset.Execute(solution, 0.5 * widthPixels * kClipperGrid);
    return fromClipper(solution);
}

} // namespace PdfRender
