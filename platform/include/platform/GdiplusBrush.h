/*
 * Wraps a flat-API brush handle in a C++ object that owns it: a constructor takes the handle, the
 * methods pass it to Gdip calls, and the virtual destructor deletes it. Calls report through
 * SetStatus, which keeps a failure in lastResult until GetLastStatus collects it.
 */
#pragma once
// Brush wrappers. Brush is the polymorphic base the library holds (deleted
// through Brush*); SolidBrush paints one straight-alpha colour.

#include "platform/GdiplusBase.h"
#include "platform/GdiplusColor.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {

class Brush : public GdiplusBase {
public:
    virtual ~Brush() {
        if (nativeBrush != nullptr) {
            GdipDeleteBrush(nativeBrush);
        }
    }
    // The caller owns the result. On failure it is null and the status stays on this brush, the
    // source.
    virtual Brush* Clone() const {
        GpBrush* b = nullptr;
        if (SetStatus(GdipCloneBrush(nativeBrush, &b)) != Ok) {
            return nullptr;
        }
        return new Brush(b);
    }
    BrushType GetType() const {
        BrushType type = BrushTypeSolidColor;
        SetStatus(GdipGetBrushType(nativeBrush, &type));
        return type;
    }
    // Reading clears the stored status, so a second call in a row returns Ok.
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpBrush* GetNativeBrush() const { return nativeBrush; }

protected:
    Brush() = default;
    explicit Brush(GpBrush* b) : nativeBrush(b) {}
    // Success does not erase an earlier failure: a failed SetColor followed by a good GetColor
    // still shows in GetLastStatus.
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpBrush* nativeBrush = nullptr;
    mutable Status lastResult = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) {
        GpSolidFill* b = nullptr;
        lastResult = GdipCreateSolidFill(color.GetValue(), &b);
        nativeBrush = b;
    }
    Status GetColor(Color* color) const {
        ARGB argb = 0;
        const Status s =
            SetStatus(GdipGetSolidFillColor(static_cast<GpSolidFill*>(nativeBrush), &argb));
        if (s == Ok && color != nullptr) {
            color->SetValue(argb);
        }
        return s;
    }
    Status SetColor(const Color& color) {
        return SetStatus(
            GdipSetSolidFillColor(static_cast<GpSolidFill*>(nativeBrush), color.GetValue()));
    }
};

} // namespace Gdiplus
