// Flat API of texture brushes.

#include "brushes/TextureBrush.h"

#include "core/FlatAccess.h"
#include "geometry/TransformCalls.h"
#include "imaging/GpBitmap.h"
#include "platform/GdiplusFlat.h"

#include <memory>

namespace Gdiplus {

using detail::Affine;
using detail::apiCall;
using detail::getTransform;
using detail::multiplyTransform;
using detail::resetTransform;
using detail::scaleTransform;
using detail::setTransform;
using detail::store;
using detail::TextureImpl;
using detail::translateTransform;

namespace {

template <class Body> Status withTexture(GpTexture* brush, Body&& body) {
    return detail::withObject<TextureImpl>(brush, body);
}

// Relies on the wrap modes being consecutive, from WrapModeTile (0) to WrapModeClamp (4).
bool validWrap(WrapMode wrap) {
    return wrap >= WrapModeTile && wrap <= WrapModeClamp;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreateTexture(GpImage* image, WrapMode wrapmode, GpTexture** texture) {
    return apiCall([&] {
        // The wrap mode is checked before any pixels are copied, and image before it is
        // dereferenced.
        if (image == nullptr || texture == nullptr || !validWrap(wrapmode)) {
            return InvalidParameter;
        }
        auto created = std::make_unique<TextureImpl>(*detail::BitmapImpl::from(image), wrapmode);
        // Construction reports failure through valid(), not a status. Until release() the
        // unique_ptr owns the brush, so this return frees it and leaves *texture unwritten.
        if (!created->valid()) {
            return OutOfMemory;
        }
        *texture = created.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetTextureWrapMode(GpTexture* brush, WrapMode* wrapmode) {
    return withTexture(brush, [&](TextureImpl& t) { return store(wrapmode, t.wrap()); });
}

Status WINGDIPAPI GdipSetTextureWrapMode(GpTexture* brush, WrapMode wrapmode) {
    return withTexture(brush, [&](TextureImpl& t) {
        // Checked before setWrap, so a rejected mode leaves both the stored wrap and the tile as
        // they were.
        if (!validWrap(wrapmode)) {
            return InvalidParameter;
        }
        t.setWrap(wrapmode);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix) {
    return withTexture(brush, [&](TextureImpl& t) {
        // Painting needs the inverse of this transform to get from world to brush space, hence the
        // isInvertible predicate.
        return setTransform(t.transform, matrix, &Affine::isInvertible);
    });
}

Status WINGDIPAPI GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix) {
    return withTexture(brush, [&](TextureImpl& t) { return getTransform(t.transform, matrix); });
}

Status WINGDIPAPI GdipResetTextureTransform(GpTexture* brush) {
    // Only the matrix is reset; wrap mode and tile stay. The transform is read when applySource
    // builds the pattern, so none of the transform calls has to rebuild the tile.
    return withTexture(brush, [&](TextureImpl& t) { return resetTransform(t.transform); });
}

Status WINGDIPAPI GdipMultiplyTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix,
                                               MatrixOrder order) {
    return withTexture(
        brush, [&](TextureImpl& t) { return multiplyTransform(t.transform, matrix, order); });
}

Status WINGDIPAPI GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy,
                                                MatrixOrder order) {
    // The order matters once the brush is scaled: with a scale of 2, a prepended shift of 10 moves
    // the texture 20 world units, an appended one 10.
    return withTexture(
        brush, [&](TextureImpl& t) { return translateTransform(t.transform, dx, dy, order); });
}

Status WINGDIPAPI GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order) {
    // A zero factor gives a matrix without an inverse; applySource tests for that at paint time
    // and then uses the identity instead.
    return withTexture(brush,
                       [&](TextureImpl& t) { return scaleTransform(t.transform, sx, sy, order); });
}

} // extern "C"

} // namespace Gdiplus
