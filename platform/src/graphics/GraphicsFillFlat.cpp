// Clear and the fill calls.

#include "brushes/GpBrush.h"
#include "core/Api.h"
#include "geometry/DeviceRange.h"
#include "geometry/GpPath.h"
#include "geometry/GpRegion.h"
#include "geometry/NormalisedRect.h"
#include "graphics/GpGraphics.h"
#include "imaging/GpBitmap.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;
using detail::BrushImpl;
using detail::DrawScope;

namespace {

// Paints areas of the target with a brush, or with one colour for Clear. Path, rectangle and
// ellipse fills differ only in the outline they append; fillOutline does the rest: it checks the
// arguments and the lock, opens a DrawScope, builds the outline under the world matrix and lets
// the brush paint it. A region fill opens its own DrawScope but paints through a mask instead of
// an outline. Clear bypasses DrawScope and brackets the target itself. A transform that cannot be
// inverted, or an empty clip, makes a fill return Ok with nothing drawn.
template <class AppendOutline>
Status fillOutline(GpGraphics* graphics, GpBrush* brush, FillMode mode,
                   AppendOutline&& appendOutline) {
    const BrushImpl* impl = BrushImpl::from(brush);
    if (graphics == nullptr || impl == nullptr) {
        return InvalidParameter;
    }
    if (graphics->target().isLocked()) {
        return WrongState;
    }
    DrawScope scope(*graphics);
    if (!scope.ready()) {
        return Ok;
    }
    cairo_t* cr = scope.cr();
    // Must follow the opening of the scope, since the outline is placed by the matrix the scope
    // has set.
    appendOutline(cr, graphics->width(), graphics->height());
    cairo_set_fill_rule(cr, detail::cairoFillRule(mode));
    // The brush supplies the source and the callback decides how it reaches the surface: a fill
    // here, a mask in GdipFillRegion.
    impl->paint(cr, detail::sourceContext(*graphics), [](cairo_t* c) { cairo_fill(c); });
    return Ok;
}

} // namespace

extern "C" {

// Only the clip limits the clear. World transform, smoothing and compositing mode play no part, so
// it works even when the transform is singular and a DrawScope would not be ready.
Status WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
    return apiCall([&] {
        if (graphics == nullptr) {
            return InvalidParameter;
        }
        detail::BitmapImpl& target = graphics->target();
        if (target.isLocked()) {
            return WrongState;
        }
        target.beginDraw();
        // Before cairo_save, as in DrawScope; otherwise cairo_restore would drop the clip while
        // installedClip_ still named it.
        graphics->syncClip();
        cairo_t* cr = graphics->cr();
        cairo_save(cr);
        // Puts the mask's pixel (0, 0) on the surface's pixel (0, 0).
        cairo_identity_matrix(cr);
        // SOURCE also replaces alpha, so clearing to a transparent colour really empties the
        // pixels; OVER would leave them as they were.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // An opaque format keeps alpha at 255: 0x00FF0000 is painted as 0xFFFF0000.
        detail::setSourceArgb(cr, target.isOpaqueFormat() ? (color | 0xFF000000u) : color);
        if (graphics->state.clip->kind() == detail::Clip::Kind::Mask) {
            // SOURCE through a 0/255 mask replaces exactly the pixels inside.
            cairo_mask_surface(cr, graphics->state.clip->mask(), 0.0, 0.0);
        } else {
            cairo_paint(cr);
        }
        cairo_restore(cr);
        target.endDraw();
        return Ok;
    });
}

Status WINGDIPAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
    return apiCall([&] {
        // Tested here because path->data is read before fillOutline checks the other two pointers.
        if (path == nullptr) {
            return InvalidParameter;
        }
        return fillOutline(graphics, brush, path->data.fillMode,
                           [&](cairo_t* cr, int width, int height) {
                               detail::appendFillPath(cr, path->data, width, height);
                           });
    });
}

Status WINGDIPAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y,
                                    REAL width, REAL height) {
    return apiCall([&] {
        if (!allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        const RectF r = detail::normalised(RectF(x, y, width, height));
        // A single rectangle encloses the same area under either fill rule, so the mode makes no
        // difference.
        return fillOutline(graphics, brush, FillModeAlternate, [&](cairo_t* cr, int w, int h) {
            // The rectangle is described twice, once in device coordinates through cr's current
            // matrix and once as a callback adding it in world coordinates; the two must stay the
            // same shape.
            const detail::DeviceOutline device = detail::DeviceOutline::rectangle(
                r.X, r.Y, r.Width, r.Height, detail::userToDevice(cr));
            detail::appendFillOutline(cr, device, w, h, [&](cairo_t* c) {
                cairo_rectangle(c, r.X, r.Y, r.Width, r.Height);
            });
        });
    });
}

// A REAL holds integers exactly only up to 16777216, so 16777217 is filled as 16777216.
Status WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                                     INT height) {
    return GdipFillRectangle(graphics, brush, static_cast<REAL>(x), static_cast<REAL>(y),
                             static_cast<REAL>(width), static_cast<REAL>(height));
}

Status WINGDIPAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                  REAL height) {
    return apiCall([&] {
        if (!allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        const RectF r = detail::normalised(RectF(x, y, width, height));
        return fillOutline(graphics, brush, FillModeAlternate, [&](cairo_t* cr, int w, int h) {
            // Built as path data so that it takes the same route as GdipFillPath.
            detail::PathData ellipse;
            detail::addEllipseFigure(ellipse, r.X, r.Y, r.Width, r.Height);
            detail::appendFillPath(cr, ellipse, w, h);
        });
    });
}

// The region's edges stay aliased even when smoothing is on. The Graphics' own clip still applies,
// through the DrawScope.
Status WINGDIPAPI GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region) {
    return apiCall([&] {
        const BrushImpl* impl = BrushImpl::from(brush);
        if (graphics == nullptr || impl == nullptr || region == nullptr) {
            return InvalidParameter;
        }
        if (graphics->target().isLocked()) {
            return WrongState;
        }
        // The region is aliased, like a clip: rasterise it as one and paint through it.
        const auto area = detail::Clip::fromRegion(*region->root, graphics->worldToDevice(),
                                                   graphics->pixelOffset(), graphics->width(),
                                                   graphics->height());
        DrawScope scope(*graphics);
        if (!scope.ready()) {
            return Ok;
        }
        cairo_t* cr = scope.cr();
        // Full target size, so that the mask can be laid at the origin without an offset.
        const detail::SurfacePtr mask = area->toMask(graphics->width(), graphics->height());
        // The source is locked to world space before the matrix changes.
        impl->paint(cr, detail::sourceContext(*graphics), [&](cairo_t* c) {
            cairo_identity_matrix(c);
            cairo_mask_surface(c, mask.get(), 0.0, 0.0);
        });
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
