// Flat API of paths.

#include "core/Api.h"
#include "geometry/GpMatrix.h"
#include "geometry/GpPath.h"
#include "pens/PenGeometry.h"
#include "platform/GdiplusFlat.h"

#include <memory>

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;

extern "C" {

// Only the two known fill modes are accepted. The caller owns the new path and releases it with
// GdipDeletePath.
Status WINGDIPAPI GdipCreatePath(FillMode brushMode, GpPath** path) {
    return apiCall([&] {
        if (path == nullptr || (brushMode != FillModeAlternate && brushMode != FillModeWinding)) {
            return InvalidParameter;
        }
        auto created = std::make_unique<GpPath>();
        created->data.fillMode = brushMode;
        *path = created.release();
        return Ok;
    });
}

// Copies the points, the types, the fill mode and the startNewFigure flag, so a figure left open
// in the source can be continued separately in the clone.
Status WINGDIPAPI GdipClonePath(GpPath* path, GpPath** clonePath) {
    return apiCall([&] {
        if (path == nullptr || clonePath == nullptr) {
            return InvalidParameter;
        }
        *clonePath = std::make_unique<GpPath>(*path).release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeletePath(GpPath* path) {
    return apiCall([&] {
        if (path == nullptr) {
            return InvalidParameter;
        }
        delete path;
        return Ok;
    });
}

Status WINGDIPAPI GdipResetPath(GpPath* path) {
    return apiCall([&] {
        if (path == nullptr) {
            return InvalidParameter;
        }
        // Points and types are cleared together because they are parallel arrays. The fill mode
        // also falls back to Alternate, whatever GdipCreatePath was given, so a caller wanting
        // Winding must set it again.
        path->data.points.clear();
        path->data.types.clear();
        path->data.fillMode = FillModeAlternate;
        path->startNewFigure = true;
        return Ok;
    });
}

// Gives the length a caller needs for the buffers of GdipGetPathPoints and GdipGetPathTypes.
Status WINGDIPAPI GdipGetPointCount(GpPath* path, INT* count) {
    return apiCall([&] {
        if (path == nullptr || count == nullptr) {
            return InvalidParameter;
        }
        *count = static_cast<INT>(path->data.points.size());
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathPoints(GpPath* path, PointF* points, INT count) {
    return apiCall([&] {
        if (path == nullptr || points == nullptr || count <= 0) {
            return InvalidParameter;
        }
        // The buffer may be larger than needed, and the entries beyond the path's points are left
        // alone. Too small a buffer gets nothing, not a partial copy. A count of 0 has already
        // been refused, even for an empty path.
        if (static_cast<size_t>(count) < path->data.points.size()) {
            return InsufficientBuffer;
        }
        std::copy(path->data.points.begin(), path->data.points.end(), points);
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count) {
    return apiCall([&] {
        if (path == nullptr || types == nullptr || count <= 0) {
            return InvalidParameter;
        }
        // Same contract as GdipGetPathPoints. The bytes are copied with their flags, so the last
        // point of a closed figure shows CloseSubpath along with its kind.
        if (static_cast<size_t>(count) < path->data.types.size()) {
            return InsufficientBuffer;
        }
        std::copy(path->data.types.begin(), path->data.types.end(), types);
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathFillMode(GpPath* path, FillMode* fillmode) {
    return apiCall([&] {
        if (path == nullptr || fillmode == nullptr) {
            return InvalidParameter;
        }
        *fillmode = path->data.fillMode;
        return Ok;
    });
}

// Changes how the existing outline is filled without touching its points; regions already made
// from this path keep their own copy of the old mode.
Status WINGDIPAPI GdipSetPathFillMode(GpPath* path, FillMode fillmode) {
    return apiCall([&] {
        if (path == nullptr || (fillmode != FillModeAlternate && fillmode != FillModeWinding)) {
            return InvalidParameter;
        }
        path->data.fillMode = fillmode;
        return Ok;
    });
}

Status WINGDIPAPI GdipStartPathFigure(GpPath* path) {
    return apiCall([&] {
        if (path == nullptr) {
            return InvalidParameter;
        }
        // Adds no point: the next line or curve opens the figure. Calling it twice in a row
        // therefore leaves no empty figure, and the previous figure stays open.
        path->startNewFigure = true;
        return Ok;
    });
}

Status WINGDIPAPI GdipClosePathFigure(GpPath* path) {
    return apiCall([&] {
        if (path == nullptr) {
            return InvalidParameter;
        }
        // Flags the last point and makes the next segment open a new figure. On an empty path, or
        // right after a figure was closed, no point is changed.
        path->closeFigure();
        return Ok;
    });
}

Status WINGDIPAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
    return apiCall([&] {
        if (path == nullptr || !allFinite(x1, y1, x2, y2)) {
            return InvalidParameter;
        }
        // Adds (x1, y1) only where needed. Line (0, 0)-(10, 0) followed by (10, 0)-(10, 5) stores
        // three points, since the second start equals the last point; a second start of (20, 0)
        // would store four, with a joining line.
        path->beginSegmentAt(x1, y1);
        path->data.push(x2, y2, PathPointTypeLine);
        return Ok;
    });
}

Status WINGDIPAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3,
                                    REAL y3, REAL x4, REAL y4) {
    return apiCall([&] {
        if (path == nullptr || !allFinite(x1, y1, x2, y2, x3, y3, x4, y4)) {
            return InvalidParameter;
        }
        // Must run before the pushes: the curve's start is not part of its triple but the point
        // stored just before it, which is where the bounds calculation looks for it.
        path->beginSegmentAt(x1, y1);
        path->data.push(x2, y2, PathPointTypeBezier);
        path->data.push(x3, y3, PathPointTypeBezier);
        path->data.push(x4, y4, PathPointTypeBezier);
        return Ok;
    });
}

Status WINGDIPAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    return apiCall([&] {
        if (path == nullptr || !allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        // The figure brings its own Start point, so an open figure before it is neither joined to
        // it nor closed.
        detail::addRectangleFigure(path->data, x, y, width, height);
        path->startNewFigure = true;
        return Ok;
    });
}

Status WINGDIPAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    return apiCall([&] {
        if (path == nullptr || !allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        detail::addEllipseFigure(path->data, x, y, width, height);
        // The ellipse is already closed; without this the next line would be joined to its last
        // point instead of opening a figure.
        path->startNewFigure = true;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetPathWorldBounds(GpPath* path, RectF* bounds, GDIPCONST GpMatrix* matrix,
                                         GDIPCONST GpPen* pen) {
    return apiCall([&] {
        if (path == nullptr || bounds == nullptr) {
            return InvalidParameter;
        }
        // The outline is transformed first and measured afterwards, which keeps the box tight
        // under rotation; transforming the finished box would enlarge it.
        RectF r =
            matrix != nullptr ? path->data.transformed(matrix->m).bounds() : path->data.bounds();
        // An empty path keeps its (0, 0, 0, 0) result instead of growing by the pen. For other
        // paths the pen's margin is added on every side after the matrix has been applied.
        if (pen != nullptr && !path->data.empty()) {
            const REAL grow = detail::penBoundsInflation(*pen);
            r.Inflate(grow, grow);
        }
        *bounds = r;
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
