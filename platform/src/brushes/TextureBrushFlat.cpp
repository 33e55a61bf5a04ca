// Flat API of texture brushes.

#include "brushes/TextureBrush.h"

#include "core/Api.h"
#include "geometry/GpMatrix.h"
#include "imaging/GpBitmap.h"
#include "platform/GdiplusFlat.h"

#include <memory>

namespace Gdiplus {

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
