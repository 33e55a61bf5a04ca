// Flat API of matrices.

#include "core/FlatAccess.h"
#include "geometry/GpMatrix.h"
#include "geometry/TransformCalls.h"
#include "platform/GdiplusFlat.h"

#include <memory>

namespace Gdiplus {

using detail::Affine;
using detail::allFinite;
using detail::apiCall;
using detail::multiplyTransform;
using detail::rotateTransform;
using detail::scaleTransform;
using detail::translateTransform;

namespace {

// Gives body a reference to the Affine stored in the object, so whatever body changes stays in the
// matrix, and body's Status becomes the result of the call. Multiply, translate, scale and rotate
// go through here; the other calls test their pointers themselves.
template <class Body> Status withMatrix(GpMatrix* matrix, Body&& body) {
    return detail::withObject<GpMatrix>(matrix, [&](GpMatrix& object) { return body(object.m); });
}

} // namespace

extern "C" {

// The caller owns the new object and frees it with GdipDeleteMatrix. Its elements are those of a
// default-constructed Affine.
Status WINGDIPAPI GdipCreateMatrix(GpMatrix** matrix) {
    return apiCall([&] {
        if (matrix == nullptr) {
            return InvalidParameter;
        }
        *matrix = std::make_unique<GpMatrix>().release();
        return Ok;
    });
}

Status WINGDIPAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy,
                                    GpMatrix** matrix) {
    return apiCall([&] {
        if (matrix == nullptr || !allFinite(m11, m12, m21, m22, dx, dy)) {
            return InvalidParameter;
        }
        // Held by a unique_ptr until the elements are in place; the output pointer is written
        // last, so a rejected call leaves it untouched.
        auto created = std::make_unique<GpMatrix>();
        created->m = Affine{m11, m12, m21, m22, dx, dy};
        *matrix = created.release();
        return Ok;
    });
}

// GpMatrix holds its Affine by value, so the copy shares nothing with the source and needs its own
// GdipDeleteMatrix.
Status WINGDIPAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix) {
    return apiCall([&] {
        if (matrix == nullptr || cloneMatrix == nullptr) {
            return InvalidParameter;
        }
        *cloneMatrix = std::make_unique<GpMatrix>(*matrix).release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeleteMatrix(GpMatrix* matrix) {
    return apiCall([&] {
        // Deleting null would be harmless in C++, but here it is reported to the caller as
        // InvalidParameter.
        if (matrix == nullptr) {
            return InvalidParameter;
        }
        delete matrix;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22,
                                        REAL dx, REAL dy) {
    return apiCall([&] {
        // The six values are checked before the first is stored, so a rejected call keeps the old
        // matrix whole.
        if (matrix == nullptr || !allFinite(m11, m12, m21, m22, dx, dy)) {
            return InvalidParameter;
        }
        matrix->m = Affine{m11, m12, m21, m22, dx, dy};
        return Ok;
    });
}

Status WINGDIPAPI GdipGetMatrixElements(GDIPCONST GpMatrix* matrix, REAL* m) {
    return apiCall([&] {
        if (matrix == nullptr || m == nullptr) {
            return InvalidParameter;
        }
        const Affine& a = matrix->m;
        // Same order as the arguments of GdipCreateMatrix2: a matrix created from 1, 0, 0, 1, 5, 7
        // reads back as exactly that. The caller's array must have room for six REALs, since no
        // length is passed.
        const double values[6] = {a.m11, a.m12, a.m21, a.m22, a.dx, a.dy};
        for (int i = 0; i < 6; ++i) {
            m[i] = static_cast<REAL>(values[i]);
        }
        return Ok;
    });
}

Status WINGDIPAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, MatrixOrder order) {
    // Accepting or rejecting matrix2 and order is left to multiplyTransform, whose Status is
    // passed on.
    return withMatrix(matrix, [&](Affine& m) { return multiplyTransform(m, matrix2, order); });
}

Status WINGDIPAPI GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY,
                                      MatrixOrder order) {
    return withMatrix(matrix,
                      [&](Affine& m) { return translateTransform(m, offsetX, offsetY, order); });
}

Status WINGDIPAPI GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, MatrixOrder order) {
    return withMatrix(matrix, [&](Affine& m) { return scaleTransform(m, scaleX, scaleY, order); });
}

Status WINGDIPAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order) {
    return withMatrix(matrix, [&](Affine& m) { return rotateTransform(m, angle, order); });
}

Status WINGDIPAPI GdipInvertMatrix(GpMatrix* matrix) {
    return apiCall([&] {
        // Invertibility is tested before inverse() runs, so a singular matrix gives
        // InvalidParameter and keeps its elements.
        if (matrix == nullptr || !matrix->m.isInvertible()) {
            return InvalidParameter;
        }
        matrix->m = matrix->m.inverse();
        return Ok;
    });
}

// The answer goes into result; a matrix that is not the identity still returns Ok with FALSE.
Status WINGDIPAPI GdipIsMatrixIdentity(GDIPCONST GpMatrix* matrix, BOOL* result) {
    return apiCall([&] {
        if (matrix == nullptr || result == nullptr) {
            return InvalidParameter;
        }
        *result = matrix->m.isIdentity() ? TRUE : FALSE;
        return Ok;
    });
}

// Uses the same test as GdipInvertMatrix, so TRUE here means that call will get past its check.
Status WINGDIPAPI GdipIsMatrixInvertible(GDIPCONST GpMatrix* matrix, BOOL* result) {
    return apiCall([&] {
        if (matrix == nullptr || result == nullptr) {
            return InvalidParameter;
        }
        *result = matrix->m.isInvertible() ? TRUE : FALSE;
        return Ok;
    });
}

Status WINGDIPAPI GdipTransformMatrixPoints(GpMatrix* matrix, PointF* pts, INT count) {
    return apiCall([&] {
        if (matrix == nullptr || pts == nullptr || count <= 0) {
            return InvalidParameter;
        }
        // Works in place: each point is overwritten by its image, so a caller who still needs the
        // originals must copy them first.
        for (INT i = 0; i < count; ++i) {
            pts[i] = matrix->m.apply(pts[i]);
        }
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
