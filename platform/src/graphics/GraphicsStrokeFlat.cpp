// The stroke calls: DrawLine, DrawRectangle, DrawEllipse, DrawPath.

#include "brushes/GpBrush.h"
#include "core/Api.h"
#include "geometry/GpPath.h"
#include "geometry/NormalisedRect.h"
#include "graphics/GpGraphics.h"
#include "imaging/GpBitmap.h"
#include "pens/GpPen.h"
#include "pens/StrokeGeometry.h"
#include "platform/GdiplusFlat.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

using detail::Affine;
using detail::allFinite;
using detail::apiCall;
using detail::PathData;

namespace {

// Turns lines, rectangles, ellipses and stored paths into strokes on a Graphics. Each exported
// call builds or borrows a path in world coordinates and hands it to strokePath, which checks the
// graphics and pen, picks the space to stroke in and scales the width and dashes to match.
// strokeOutline then does the drawing. The number of dash pieces drawn is kept on the Graphics, so
// successive calls share one page-sized allowance.
Status strokePath(GpGraphics* graphics, GpPen* pen, const PathData& path) {
    if (graphics == nullptr || pen == nullptr) {
        return InvalidParameter;
    }
    if (graphics->target().isLocked()) {
        return WrongState;
    }
    detail::DrawScope scope(*graphics);
    // A scope that is not ready and an empty path both count as success with nothing drawn.
    if (!scope.ready() || path.empty()) {
        return Ok;
    }
    cairo_t* cr = scope.cr();
    const Affine toDevice = graphics->worldToDevice();

    // A pen of at least one device pixel strokes in world space under the
    // Cairo matrix (non-uniform scales give elliptical pens); thinner pens,
    // width 0 and pens in fixed units stroke in device space, never under 1 px.
    bool worldSpace = false;
    double width = 1.0;
    if (pen->unit == UnitWorld) {
        // The root of the determinant is the geometric mean of the scales. With scales 4 and 1 it
        // is 2, so a pen 0.5 wide measures 1 px and stays in world space, while one 0.4 wide
        // measures 0.8 px and is drawn in device space at width 1.
        const double device =
            static_cast<double>(pen->width) * std::sqrt(std::fabs(toDevice.determinant()));
        worldSpace = pen->width > 0.0f && device >= 1.0;
        width = worldSpace ? static_cast<double>(pen->width) : 1.0;
    } else {
        width = std::max(1.0, static_cast<double>(pen->width) *
                                  detail::unitScale(pen->unit, graphics->dpiX()));
    }
    // Path and width must be in the same space. When the path is transformed here, the Cairo
    // matrix is reset below so that it is not applied a second time.
    const PathData strokeSpacePath = worldSpace ? path : path.transformed(graphics->worldToCairo());
    if (!worldSpace) {
        cairo_identity_matrix(cr);
    }

    detail::StrokeStyle style;
    style.width = width;
    style.startCap = pen->startCap;
    style.endCap = pen->endCap;
    style.dashCap = pen->dashCap;
    style.join = pen->lineJoin;
    style.miterLimit = pen->miterLimit;
    std::vector<REAL> pattern = pen->dashPattern();
    // Doubling an odd pattern makes dashes and gaps pair up: 3,1,2 becomes 3,1,2,3,1,2. The copy
    // is needed because a vector cannot insert a range of its own elements.
    if (pattern.size() % 2 == 1) {
        const std::vector<REAL> once = pattern;
        pattern.insert(pattern.end(), once.begin(), once.end());
    }
    for (REAL entry : pattern) {
        // Entries are multiples of the pen width, so the width in effect is used: an entry of 3 on
        // a pen raised to 1 px gives 3 px.
        style.dashes.push_back(static_cast<double>(entry) * width);
    }
    style.dashOffset = static_cast<double>(pen->dashOffset) * width;

    // Caps, mitres and dash pieces overlap the stroke: a translucent pen is
    // drawn opaque and faded once.
    style.opacity = (pen->color >> 24) / 255.0;
    detail::setSourceArgb(cr, pen->color | 0xFF000000u);
    const size_t page = detail::dashPiecesPerPage(graphics->width(), graphics->height());
    // Tested before subtracting because the unsigned difference would wrap once the count passes
    // the page: 900 drawn of 1000 leaves at most 100.
    style.pieceBudget = graphics->dashPiecesDrawn < page
                            ? std::min(detail::kMaxDashPieces, page - graphics->dashPiecesDrawn)
                            : 0;
    const detail::StrokeWork work =
        detail::strokeOutline(cr, strokeSpacePath, style, graphics->width(), graphics->height());
    graphics->dashPiecesDrawn += work.dashPieces;
    return Ok;
}

PathData rectanglePath(REAL x, REAL y, REAL w, REAL h) {
    const RectF r = detail::normalised(RectF(x, y, w, h));
    PathData p;
    detail::addRectangleFigure(p, r.X, r.Y, r.Width, r.Height);
    return p;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2,
                               REAL y2) {
    return apiCall([&] {
        if (!allFinite(x1, y1, x2, y2)) {
            return InvalidParameter;
        }
        PathData line;
        line.push(x1, y1, PathPointTypeStart);
        line.push(x2, y2, PathPointTypeLine);
        return strokePath(graphics, pen, line);
    });
}

Status WINGDIPAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width,
                                    REAL height) {
    return apiCall([&] {
        if (!allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        return strokePath(graphics, pen, rectanglePath(x, y, width, height));
    });
}

Status WINGDIPAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width,
                                  REAL height) {
    return apiCall([&] {
        if (!allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        PathData ellipse;
        detail::addEllipseFigure(ellipse, x, y, width, height);
        return strokePath(graphics, pen, ellipse);
    });
}

Status WINGDIPAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
    return apiCall([&] {
        // Checked here because path->data is read before strokePath can test the other two
        // pointers.
        if (path == nullptr) {
            return InvalidParameter;
        }
        return strokePath(graphics, pen, path->data);
    });
}

} // extern "C"

} // namespace Gdiplus
