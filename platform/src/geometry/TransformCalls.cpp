/*
 * Reads and changes an Affine on behalf of calls that take raw arguments: the checks come before
 * the write, so a call that returns InvalidParameter leaves its target as it was. The multiply,
 * translate, scale and rotate calls obtain a second matrix and hand it to combineWith, which
 * checks the order and does the combining.
 */
#include "geometry/TransformCalls.h"

#include "core/Api.h"

namespace Gdiplus::detail {
namespace {

Status combineWith(Affine& transform, const Affine& by, MatrixOrder order) {
    // An enum argument can hold a value outside its named constants, so the order is tested before
    // combine sees it.
    if (!validOrder(order)) {
        return InvalidParameter;
    }
    transform.combine(by, order);
    return Ok;
}

} // namespace

bool validOrder(MatrixOrder order) {
    return order == MatrixOrderPrepend || order == MatrixOrderAppend;
}

Status getTransform(const Affine& transform, GpMatrix* out) {
    if (out == nullptr) {
        return InvalidParameter;
    }
    out->m = transform;
    return Ok;
}

Status setTransform(Affine& transform, const GpMatrix* matrix, bool (Affine::*acceptable)() const) {
    // The null test must come first, as acceptable is called on matrix->m.
    if (matrix == nullptr || !(matrix->m.*acceptable)()) {
        return InvalidParameter;
    }
    transform = matrix->m;
    return Ok;
}

Status resetTransform(Affine& transform) {
    transform = Affine();
    return Ok;
}

Status multiplyTransform(Affine& transform, const GpMatrix* matrix, MatrixOrder order) {
    if (matrix == nullptr) {
        return InvalidParameter;
    }
    return combineWith(transform, matrix->m, order);
}

Status translateTransform(Affine& transform, REAL dx, REAL dy, MatrixOrder order) {
    if (!allFinite(dx, dy)) {
        return InvalidParameter;
    }
    return combineWith(transform, Affine::translation(dx, dy), order);
}

Status scaleTransform(Affine& transform, REAL sx, REAL sy, MatrixOrder order) {
    if (!allFinite(sx, sy)) {
        return InvalidParameter;
    }
    return combineWith(transform, Affine::scaling(sx, sy), order);
}

Status rotateTransform(Affine& transform, REAL angle, MatrixOrder order) {
    if (!allFinite(angle)) {
        return InvalidParameter;
    }
    return combineWith(transform, Affine::rotation(angle), order);
}

} // namespace Gdiplus::detail
