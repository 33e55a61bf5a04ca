#pragma once
// The family of ...Transform calls of the flat API (Set, Get, Reset, Multiply,
// Translate, Scale, Rotate) on one object's transform: the argument checks they
// share and the change each makes. The object behind the handle is the
// caller's to check.

#include "core/Affine.h"
#include "geometry/GpMatrix.h"

namespace Gdiplus::detail {

bool validOrder(MatrixOrder order);

Status getTransform(const Affine& transform, GpMatrix* out);
// transform = matrix when (matrix->m.*acceptable)(): brushes take invertible
// matrices only, the world transform any finite one.
Status setTransform(Affine& transform, const GpMatrix* matrix, bool (Affine::*acceptable)() const);
Status resetTransform(Affine& transform);
Status multiplyTransform(Affine& transform, const GpMatrix* matrix, MatrixOrder order);
Status translateTransform(Affine& transform, REAL dx, REAL dy, MatrixOrder order);
Status scaleTransform(Affine& transform, REAL sx, REAL sy, MatrixOrder order);
Status rotateTransform(Affine& transform, REAL angle, MatrixOrder order);

} // namespace Gdiplus::detail
