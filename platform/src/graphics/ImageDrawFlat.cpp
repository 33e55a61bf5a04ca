// Drawing bitmaps on a Graphics.

#include "core/Api.h"
#include "geometry/DeviceRange.h"
#include "graphics/GpGraphics.h"
#include "imaging/GpBitmap.h"
#include "imaging/ResampledImage.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;
using detail::BitmapImpl;

namespace {

// Maps the whole image onto the world rectangle (x, y, w, h). Image pixels have
// their centres at integer image coordinates, as device pixels do, so a 1:1
// draw at integer coordinates copies pixels exactly. Outside the image is
// transparent, which gives scaled images a soft half-pixel edge. Bilinear
// without prefilter, except for NearestNeighbor.
Status drawImageRect(GpGraphics* graphics, GpImage* image, double x, double y, double w, double h) {
    if (graphics == nullptr || image == nullptr) {
        return InvalidParameter;
    }
    BitmapImpl* bitmap = BitmapImpl::from(image);
    if (graphics->target().isLocked() || bitmap->isLocked()) {
        return WrongState;
    }
    if (w == 0.0 || h == 0.0) {
        return Ok;
    }
    detail::SurfacePtr source = bitmap->sourceSurface();
    if (cairo_surface_status(source.get()) != CAIRO_STATUS_SUCCESS) {
        return OutOfMemory;
    }
    detail::DrawScope scope(*graphics);
    if (!scope.ready()) {
        return Ok;
    }
    cairo_t* cr = scope.cr();
    // Smoothing does not apply to images.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / bitmap->width(), h / bitmap->height());
    const double offset = graphics->pixelOffset();
    const bool nearest = graphics->state.interpolation == InterpolationModeNearestNeighbor;
    // Image surface pixel space → Cairo device space.
    const detail::Affine toDevice =
        detail::Affine::translation(-offset, -offset) * detail::userToDevice(cr);
    if (detail::imageBeyondRange(toDevice, bitmap->width(), bitmap->height())) {
        detail::paintResampled(cr, source.get(), toDevice, nearest, graphics->width(),
                               graphics->height());
        return Ok;
    }
    cairo_set_source_surface(cr, source.get(), -offset, -offset);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    return Ok;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width,
                                     INT height) {
    return apiCall([&] { return drawImageRect(graphics, image, x, y, width, height); });
}

Status WINGDIPAPI GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y,
                                    REAL width, REAL height) {
    return apiCall([&] {
        if (!allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        return drawImageRect(graphics, image, x, y, width, height);
    });
}

Status WINGDIPAPI GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y) {
    return apiCall([&] {
        if (graphics == nullptr || image == nullptr || !allFinite(x, y)) {
            return InvalidParameter;
        }
        // Physical size: image inches → page units of this Graphics.
        const BitmapImpl* bitmap = BitmapImpl::from(image);
        const auto& s = graphics->state;
        const double perInchX =
            static_cast<double>(graphics->dpiX()) /
            (detail::unitScale(s.pageUnit, graphics->dpiX()) * static_cast<double>(s.pageScale));
        const double perInchY =
            static_cast<double>(graphics->dpiY()) /
            (detail::unitScale(s.pageUnit, graphics->dpiY()) * static_cast<double>(s.pageScale));
        const double w = bitmap->width() / static_cast<double>(bitmap->dpiX) * perInchX;
        const double h = bitmap->height() / static_cast<double>(bitmap->dpiY) * perInchY;
        return drawImageRect(graphics, image, x, y, w, h);
    });
}

Status WINGDIPAPI GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
    return GdipDrawImage(graphics, image, static_cast<REAL>(x), static_cast<REAL>(y));
}

} // extern "C"

} // namespace Gdiplus
