/*
 * Wraps a native affine matrix for building transforms and applying them to points. Constructors
 * create the native object, the editing methods change it in place, and Graphics and GraphicsPath
 * borrow its handle. Failures stay in lastResult until GetLastStatus reads them.
 */
#pragma once
// Matrix wrapper: 3x2 affine matrix in the row-vector convention.

#include "platform/GdiplusBase.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {

class Matrix : public GdiplusBase {
public:
    Matrix() {
        GpMatrix* m = nullptr;
        lastResult = GdipCreateMatrix(&m);
        nativeMatrix = m;
    }
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
        GpMatrix* m = nullptr;
        lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &m);
        nativeMatrix = m;
    }
    ~Matrix() {
        if (nativeMatrix != nullptr) {
            GdipDeleteMatrix(nativeMatrix);
        }
    }

    // Returns an independent matrix that the caller deletes, or null with the failure recorded on
    // this object.
    Matrix* Clone() const {
        GpMatrix* m = nullptr;
        if (SetStatus(GdipCloneMatrix(nativeMatrix, &m)) != Ok) {
            return nullptr;
        }
        return new Matrix(m);
    }
    // Needs room for six values, written in the order m11, m12, m21, m22, dx, dy.
    Status GetElements(REAL* m) const { return SetStatus(GdipGetMatrixElements(nativeMatrix, m)); }
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
        return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
    }
    REAL OffsetX() const {
        REAL m[6] = {};
        // Elements 4 and 5 hold the translation: Matrix(1, 0, 0, 1, 5, 7) gives OffsetX 5 and
        // OffsetY 7. A failure gives 0, which is also a valid offset.
        return GetElements(m) == Ok ? m[4] : 0.0f;
    }
    REAL OffsetY() const {
        REAL m[6] = {};
        return GetElements(m) == Ok ? m[5] : 0.0f;
    }
    // Writes the identity through SetElements, keeping the same native object, so borrowed handles
    // stay valid.
    Status Reset() { return SetElements(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f); }
    // Prepending applies the argument to points before the existing matrix, appending applies it
    // after.
    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipMultiplyMatrix(
            nativeMatrix, matrix != nullptr ? matrix->nativeMatrix : nullptr, order));
    }
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipTranslateMatrix(nativeMatrix, offsetX, offsetY, order));
    }
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipScaleMatrix(nativeMatrix, scaleX, scaleY, order));
    }
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
    }
    // A matrix with determinant 0, such as Scale(0, 1) on the identity, has no inverse; ask
    // IsInvertible first.
    Status Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }
    // Overwrites the points in place; the default count suits a pointer to a single point.
    Status TransformPoints(PointF* pts, INT count = 1) const {
        return SetStatus(GdipTransformMatrixPoints(nativeMatrix, pts, count));
    }
    BOOL IsIdentity() const {
        BOOL result = FALSE;
        SetStatus(GdipIsMatrixIdentity(nativeMatrix, &result));
        return result;
    }
    BOOL IsInvertible() const {
        BOOL result = FALSE;
        SetStatus(GdipIsMatrixInvertible(nativeMatrix, &result));
        return result;
    }
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpMatrix* GetNativeMatrix() const { return nativeMatrix; }

private:
    // Adopts a handle that already exists, as Clone needs; the destructor will delete it.
    explicit Matrix(GpMatrix* m) : nativeMatrix(m), lastResult(Ok) {}
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpMatrix* nativeMatrix = nullptr;
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
