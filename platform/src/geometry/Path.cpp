// The figure-building state of a path, shared by its Add* calls.

#include "geometry/GpPath.h"

namespace Gdiplus {

void GpPath::beginSegmentAt(REAL x, REAL y) {
    if (startNewFigure || data.empty()) {
        data.push(x, y, PathPointTypeStart);
        startNewFigure = false;
        return;
    }
    const PointF& last = data.points.back();
    if (last.X != x || last.Y != y) {
        data.push(x, y, PathPointTypeLine);
    }
}

void GpPath::closeFigure() {
    if (!data.empty() && !startNewFigure) {
        data.types.back() = static_cast<BYTE>(data.types.back() | PathPointTypeCloseSubpath);
    }
    startNewFigure = true;
}

} // namespace Gdiplus
