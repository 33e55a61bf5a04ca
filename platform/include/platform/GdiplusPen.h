/*
 * Owns one native GDI+ pen handle and adjusts its width, colour, caps, join, dashes and alignment
 * through the flat API. The public constructors create the handle, the private one adopts a cloned
 * handle, and the destructor deletes it. Property calls pass their result through SetStatus, which
 * keeps a failure in lastResult until GetLastStatus reads and clears it. A getter that returns its
 * value directly can report a failure only that way.
 */
#pragma once
// Pen wrapper: a solid-colour pen.

#include "platform/GdiplusBase.h"
#include "platform/GdiplusColor.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {

class Pen : public GdiplusBase {
public:
    Pen(const Color& color, REAL width = 1.0f) {
        // Starts null so that, if creation leaves p unset, nativePen is null and the destructor
        // skips the delete.
        GpPen* p = nullptr;
        lastResult = GdipCreatePen1(color.GetValue(), width, UnitWorld, &p);
        nativePen = p;
    }
    // A width in a fixed unit (UnitPixel, UnitPoint...) ignores the world transform.
    Pen(const Color& color, REAL width, Unit unit) {
        GpPen* p = nullptr;
        lastResult = GdipCreatePen1(color.GetValue(), width, unit, &p);
        nativePen = p;
    }
    ~Pen() {
        if (nativePen != nullptr) {
            GdipDeletePen(nativePen);
        }
    }

    // The caller owns the returned pen and must delete it. On failure the result is null and the
    // status is recorded on this pen, while a successful clone starts with its own status at Ok.
    Pen* Clone() const {
        GpPen* p = nullptr;
        if (SetStatus(GdipClonePen(nativePen, &p)) != Ok) {
            return nullptr;
        }
        return new Pen(p);
    }
    Status SetWidth(REAL width) { return SetStatus(GdipSetPenWidth(nativePen, width)); }
    // Returns 0 if the call leaves width unset, so check GetLastStatus to tell that from a real
    // width.
    REAL GetWidth() const {
        REAL width = 0.0f;
        SetStatus(GdipGetPenWidth(nativePen, &width));
        return width;
    }
    Status SetColor(const Color& color) {
        return SetStatus(GdipSetPenColor(nativePen, color.GetValue()));
    }
    Status GetColor(Color* color) const {
        ARGB argb = 0;
        const Status s = SetStatus(GdipGetPenColor(nativePen, &argb));
        // The caller's colour is written only on success; a null pointer is skipped without
        // changing the returned status.
        if (s == Ok && color != nullptr) {
            color->SetValue(argb);
        }
        return s;
    }
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) {
        return SetStatus(GdipSetPenLineCap197819(nativePen, startCap, endCap, dashCap));
    }
    Status SetStartCap(LineCap cap) { return SetStatus(GdipSetPenStartCap(nativePen, cap)); }
    Status SetEndCap(LineCap cap) { return SetStatus(GdipSetPenEndCap(nativePen, cap)); }
    Status SetDashCap(DashCap cap) { return SetStatus(GdipSetPenDashCap197819(nativePen, cap)); }
    LineCap GetStartCap() const {
        LineCap cap = LineCapFlat;
        SetStatus(GdipGetPenStartCap(nativePen, &cap));
        return cap;
    }
    LineCap GetEndCap() const {
        LineCap cap = LineCapFlat;
        SetStatus(GdipGetPenEndCap(nativePen, &cap));
        return cap;
    }
    DashCap GetDashCap() const {
        DashCap cap = DashCapFlat;
        SetStatus(GdipGetPenDashCap197819(nativePen, &cap));
        return cap;
    }
    Status SetLineJoin(LineJoin join) { return SetStatus(GdipSetPenLineJoin(nativePen, join)); }
    LineJoin GetLineJoin() const {
        LineJoin join = LineJoinMiter;
        SetStatus(GdipGetPenLineJoin(nativePen, &join));
        return join;
    }
    Status SetMiterLimit(REAL limit) { return SetStatus(GdipSetPenMiterLimit(nativePen, limit)); }
    REAL GetMiterLimit() const {
        REAL limit = 0.0f;
        SetStatus(GdipGetPenMiterLimit(nativePen, &limit));
        return limit;
    }
    Status SetDashStyle(DashStyle style) {
        return SetStatus(GdipSetPenDashStyle(nativePen, style));
    }
    DashStyle GetDashStyle() const {
        DashStyle style = DashStyleSolid;
        SetStatus(GdipGetPenDashStyle(nativePen, &style));
        return style;
    }
    Status SetDashOffset(REAL offset) { return SetStatus(GdipSetPenDashOffset(nativePen, offset)); }
    REAL GetDashOffset() const {
        REAL offset = 0.0f;
        SetStatus(GdipGetPenDashOffset(nativePen, &offset));
        return offset;
    }
    // Entries alternate dash and gap lengths in multiples of the pen width: {3, 1} on a pen of
    // width 2 gives dashes of 6 and gaps of 2.
    Status SetDashPattern(const REAL* dashArray, INT count) {
        return SetStatus(GdipSetPenDashArray(nativePen, dashArray, count));
    }
    // Call this first to size the array that GetDashPattern fills.
    INT GetDashPatternCount() const {
        INT count = 0;
        SetStatus(GdipGetPenDashCount(nativePen, &count));
        return count;
    }
    Status GetDashPattern(REAL* dashArray, INT count) const {
        return SetStatus(GdipGetPenDashArray(nativePen, dashArray, count));
    }
    Status SetAlignment(PenAlignment alignment) {
        return SetStatus(GdipSetPenMode(nativePen, alignment));
    }
    // Reading resets the status to Ok, so a second call in a row returns Ok.
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpPen* GetNativePen() const { return nativePen; }

private:
    explicit Pen(GpPen* p) : nativePen(p), lastResult(Ok) {}
    // Success does not overwrite lastResult, so an earlier failure survives later calls that
    // succeed.
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpPen* nativePen = nullptr;
    // Mutable because const getters record failures here too.
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
