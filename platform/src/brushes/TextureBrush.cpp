// Texture brushes and their flat API.

#include "brushes/TextureBrush.h"

#include "core/Api.h"
#include "geometry/GpMatrix.h"
#include "imaging/GpBitmap.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {
namespace detail {
namespace {

SurfacePtr copySurface(cairo_surface_t* src) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    CairoPtr cr(cairo_create(copy.get()));
    cairo_set_source_surface(cr.get(), src, 0.0, 0.0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(copy.get());
    return copy;
}

} // namespace

TextureImpl::TextureImpl(BitmapImpl& image, WrapMode wrap) : wrap_(wrap) {
    SurfacePtr source = image.sourceSurface();
    if (cairo_surface_status(source.get()) == CAIRO_STATUS_SUCCESS) {
        image_ = copySurface(source.get());
        buildTile();
    }
}

TextureImpl::TextureImpl(const TextureImpl& other)
    : GpTexture(), BrushImpl(), transform(other.transform),
      image_(shareSurface(other.image_.get())), tile_(shareSurface(other.tile_.get())),
      wrap_(other.wrap_) {}

std::unique_ptr<BrushImpl> TextureImpl::clone() const {
    return std::unique_ptr<BrushImpl>(new TextureImpl(*this));
}

void TextureImpl::setWrap(WrapMode wrap) {
    wrap_ = wrap;
    buildTile();
}

void TextureImpl::buildTile() {
    // Cairo repeats or reflects both axes at once; flips of one axis are built
    // into a doubled tile that then repeats.
    const bool flipX = wrap_ == WrapModeTileFlipX || wrap_ == WrapModeTileFlipXY;
    const bool flipY = wrap_ == WrapModeTileFlipY || wrap_ == WrapModeTileFlipXY;
    if (!flipX && !flipY) {
        tile_ = shareSurface(image_.get());
        return;
    }
    const int w = cairo_image_surface_get_width(image_.get()),
              h = cairo_image_surface_get_height(image_.get());
    tile_.reset(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, flipX ? 2 * w : w, flipY ? 2 * h : h));
    CairoPtr cr(cairo_create(tile_.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    for (int my = 0; my < (flipY ? 2 : 1); ++my) {
        for (int mx = 0; mx < (flipX ? 2 : 1); ++mx) {
            cairo_save(cr.get());
            cairo_translate(cr.get(), mx == 1 ? 2.0 * w : 0.0, my == 1 ? 2.0 * h : 0.0);
            cairo_scale(cr.get(), mx == 1 ? -1.0 : 1.0, my == 1 ? -1.0 : 1.0);
            cairo_set_source_surface(cr.get(), image_.get(), 0.0, 0.0);
            cairo_rectangle(cr.get(), 0.0, 0.0, w, h);
            cairo_fill(cr.get());
            cairo_restore(cr.get());
        }
    }
    cairo_surface_flush(tile_.get());
}

void TextureImpl::applySource(cairo_t* cr, const SourceContext& context) const {
    PatternPtr pattern(cairo_pattern_create_for_surface(tile_.get()));
    cairo_pattern_set_extend(pattern.get(),
                             wrap_ == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(),
                             context.interpolation == InterpolationModeNearestNeighbor
                                 ? CAIRO_FILTER_NEAREST
                                 : CAIRO_FILTER_BILINEAR);
    // World → brush space, then to Cairo's pixel-centre convention of the tile.
    const Affine toBrush = transform.isInvertible() ? transform.inverse() : Affine();
    const cairo_matrix_t m =
        (toBrush * Affine::translation(context.pixelOffset, context.pixelOffset)).toCairo();
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_set_source(cr, pattern.get());
}

} // namespace detail

using detail::allFinite;
using detail::apiCall;
using detail::TextureImpl;

namespace {

template <class Body> Status withTexture(GpTexture* brush, Body&& body) {
    return apiCall([&] {
        auto* texture = dynamic_cast<TextureImpl*>(brush);
        return texture == nullptr ? InvalidParameter : body(*texture);
    });
}

bool validOrder(MatrixOrder order) {
    return order == MatrixOrderPrepend || order == MatrixOrderAppend;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreateTexture(GpImage* image, WrapMode wrapmode, GpTexture** texture) {
    return apiCall([&] {
        if (image == nullptr || texture == nullptr || wrapmode < WrapModeTile ||
            wrapmode > WrapModeClamp) {
            return InvalidParameter;
        }
        auto created = std::make_unique<TextureImpl>(*detail::BitmapImpl::from(image), wrapmode);
        if (!created->valid()) {
            return OutOfMemory;
        }
        *texture = created.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetTextureWrapMode(GpTexture* brush, WrapMode* wrapmode) {
    return withTexture(brush, [&](TextureImpl& t) {
        if (wrapmode == nullptr) {
            return InvalidParameter;
        }
        *wrapmode = t.wrap();
        return Ok;
    });
}

Status WINGDIPAPI GdipSetTextureWrapMode(GpTexture* brush, WrapMode wrapmode) {
    return withTexture(brush, [&](TextureImpl& t) {
        if (wrapmode < WrapModeTile || wrapmode > WrapModeClamp) {
            return InvalidParameter;
        }
        t.setWrap(wrapmode);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix) {
    return withTexture(brush, [&](TextureImpl& t) {
        if (matrix == nullptr || !matrix->m.isInvertible()) {
            return InvalidParameter;
        }
        t.transform = matrix->m;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix) {
    return withTexture(brush, [&](TextureImpl& t) {
        if (matrix == nullptr) {
            return InvalidParameter;
        }
        matrix->m = t.transform;
        return Ok;
    });
}

Status WINGDIPAPI GdipResetTextureTransform(GpTexture* brush) {
    return withTexture(brush, [&](TextureImpl& t) {
        t.transform = detail::Affine();
        return Ok;
    });
}

Status WINGDIPAPI GdipMultiplyTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix,
                                               MatrixOrder order) {
    return withTexture(brush, [&](TextureImpl& t) {
        if (matrix == nullptr || !validOrder(order)) {
            return InvalidParameter;
        }
        t.transform.combine(matrix->m, order);
        return Ok;
    });
}

Status WINGDIPAPI GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy,
                                                MatrixOrder order) {
    return withTexture(brush, [&](TextureImpl& t) {
        if (!validOrder(order) || !allFinite(dx, dy)) {
            return InvalidParameter;
        }
        t.transform.combine(detail::Affine::translation(dx, dy), order);
        return Ok;
    });
}

Status WINGDIPAPI GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order) {
    return withTexture(brush, [&](TextureImpl& t) {
        if (!validOrder(order) || !allFinite(sx, sy)) {
            return InvalidParameter;
        }
        t.transform.combine(detail::Affine::scaling(sx, sy), order);
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
