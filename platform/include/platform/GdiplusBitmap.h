/*
 * Puts a C++ class over the flat bitmap functions: each operation passes the native handle held by
 * the Image base to a Gdip call and hands the resulting status to SetStatus. The public
 * constructors cannot return a status, so they leave it in lastResult, to be checked before the
 * bitmap is used. Copies are separate heap objects made around a new native handle.
 */
#pragma once
// Bitmap wrapper: pixels in memory, locked, read and written.

#include "platform/GdiplusColor.h"
#include "platform/GdiplusImage.h"

namespace Gdiplus {

class Bitmap : public Image {
public:
    // Over caller memory (scan0 not NULL, kept alive by the caller until the
    // bitmap is deleted) or layer-allocated zeroed pixels (scan0 NULL).
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
        GpBitmap* b = nullptr;
        lastResult = GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &b);
        nativeImage = b;
    }
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) {
        GpBitmap* b = nullptr;
        lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
        nativeImage = b;
    }

    Bitmap* Clone(const Rect& rect, PixelFormat format) const {
        return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
    }
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const {
        // A failed call returns nullptr, with the status recorded on this bitmap, the source. On
        // success the caller owns the new wrapper and must delete it.
        GpBitmap* clone = nullptr;
        if (SetStatus(GdipCloneBitmapAreaI(x, y, width, height, format, GetNativeBitmap(),
                                           &clone)) != Ok) {
            return nullptr;
        }
        return new Bitmap(clone);
    }
    Image* Clone() const override {
        return Clone(0, 0, static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()),
                     GetPixelFormat());
    }
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format,
                    BitmapData* lockedBitmapData) {
        return SetStatus(
            GdipBitmapLockBits(GetNativeBitmap(), rect, flags, format, lockedBitmapData));
    }
    Status UnlockBits(BitmapData* lockedBitmapData) {
        return SetStatus(GdipBitmapUnlockBits(GetNativeBitmap(), lockedBitmapData));
    }
    Status GetPixel(INT x, INT y, Color* color) const {
        ARGB argb = 0;
        const Status s = SetStatus(GdipBitmapGetPixel(GetNativeBitmap(), x, y, &argb));
        // On failure color keeps its old value, and a null color still gets the status.
        if (s == Ok && color != nullptr) {
            color->SetValue(argb);
        }
        return s;
    }
    Status SetPixel(INT x, INT y, const Color& color) {
        return SetStatus(GdipBitmapSetPixel(GetNativeBitmap(), x, y, color.GetValue()));
    }
    Status SetResolution(REAL xdpi, REAL ydpi) {
        return SetStatus(GdipBitmapSetResolution(GetNativeBitmap(), xdpi, ydpi));
    }
    // The downcast holds because the constructors here store nothing but a GpBitmap in
    // nativeImage.
    GpBitmap* GetNativeBitmap() const { return static_cast<GpBitmap*>(nativeImage); }

    // Wraps a native bitmap and takes ownership of it.
    static Bitmap* FromNative(GpBitmap* bitmap) {
        return bitmap != nullptr ? new Bitmap(bitmap) : nullptr;
    }

private:
    // Adopts a handle that already exists, hence the fixed Ok. Clone and FromNative rule out
    // failure or null before calling it.
    explicit Bitmap(GpBitmap* b) : Image(b, Ok) {}
};

} // namespace Gdiplus
