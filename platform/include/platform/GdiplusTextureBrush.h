/*
 * Creates a native texture from an image and controls how it repeats and how it is transformed.
 * The handle lives in the nativeBrush member inherited from Brush, and Native casts it back to the
 * texture type for each flat call. Status reporting goes through the inherited SetStatus and
 * lastResult.
 */
#pragma once
// TextureBrush wrapper: an image repeated as a fill, one image pixel per world
// unit before the brush transform.

#include "platform/GdiplusBrush.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusMatrix.h"

namespace Gdiplus {

class TextureBrush : public Brush {
public:
    // The image is copied; it may be deleted or changed afterwards.
    explicit TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile) {
        GpTexture* t = nullptr;
        lastResult =
            GdipCreateTexture(image != nullptr ? image->GetNativeImage() : nullptr, wrapMode, &t);
        nativeBrush = t;
    }
    Status SetTransform(const Matrix* matrix) {
        return SetStatus(GdipSetTextureTransform(
            Native(), matrix != nullptr ? matrix->GetNativeMatrix() : nullptr));
    }
    // Writes the brush transform into the caller's existing Matrix object; no new one is
    // allocated.
    Status GetTransform(Matrix* matrix) const {
        return SetStatus(GdipGetTextureTransform(
            Native(), matrix != nullptr ? matrix->GetNativeMatrix() : nullptr));
    }
    Status ResetTransform() { return SetStatus(GdipResetTextureTransform(Native())); }
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipMultiplyTextureTransform(
            Native(), matrix != nullptr ? matrix->GetNativeMatrix() : nullptr, order));
    }
    // Prepend applies the new step before the existing transform, append after it. On a brush
    // already scaled by 2, translating by 10 sends x = 1 to (1 + 10) * 2 = 22 with prepend, but to
    // 1 * 2 + 10 = 12 with append.
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipTranslateTextureTransform(Native(), dx, dy, order));
    }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipScaleTextureTransform(Native(), sx, sy, order));
    }
    Status SetWrapMode(WrapMode wrapMode) {
        return SetStatus(GdipSetTextureWrapMode(Native(), wrapMode));
    }
    // Tile is also the fallback if the call leaves mode unset, so a failure shows only in the
    // status.
    WrapMode GetWrapMode() const {
        WrapMode mode = WrapModeTile;
        SetStatus(GdipGetTextureWrapMode(Native(), &mode));
        return mode;
    }

private:
    // The downcast is valid only while nativeBrush holds a GpTexture, which is what the
    // constructor stores.
    GpTexture* Native() const { return static_cast<GpTexture*>(nativeBrush); }
};

} // namespace Gdiplus
