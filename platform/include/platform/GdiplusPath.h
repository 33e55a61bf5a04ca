/*
 * Builds an outline from lines, curves and closed shapes in a native path that the object owns,
 * for Graphics to fill, stroke or clip with. Points accumulate in figures, which StartFigure and
 * CloseFigure separate, and can be read back as parallel arrays of points and types. Failures are
 * kept in lastResult until GetLastStatus reads them.
 */
#pragma once
// GraphicsPath wrapper: figures of lines and cubic Béziers with a fill mode.

#include "platform/GdiplusBase.h"
#include "platform/GdiplusFlat.h"
#include "platform/GdiplusMatrix.h"
#include "platform/GdiplusPen.h"

namespace Gdiplus {

class GraphicsPath : public GdiplusBase {
public:
    // Alternate mode fills by even-odd crossings: with ellipses (0, 0, 10, 10) and (2, 2, 6, 6) in
    // one path, the centre lies inside both and stays empty, leaving a ring.
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate) {
        GpPath* p = nullptr;
        lastResult = GdipCreatePath(fillMode, &p);
        nativePath = p;
    }
    ~GraphicsPath() {
        if (nativePath != nullptr) {
            GdipDeletePath(nativePath);
        }
    }

    // The copy has its own native path and must be deleted by the caller; null means the failure
    // is recorded here.
    GraphicsPath* Clone() const {
        GpPath* p = nullptr;
        if (SetStatus(GdipClonePath(nativePath, &p)) != Ok) {
            return nullptr;
        }
        return new GraphicsPath(p);
    }
    Status Reset() { return SetStatus(GdipResetPath(nativePath)); }
    FillMode GetFillMode() const {
        FillMode mode = FillModeAlternate;
        SetStatus(GdipGetPathFillMode(nativePath, &mode));
        return mode;
    }
    Status SetFillMode(FillMode mode) { return SetStatus(GdipSetPathFillMode(nativePath, mode)); }
    // Begins a new figure without closing the current one, so the next line is not joined to the
    // last point.
    Status StartFigure() { return SetStatus(GdipStartPathFigure(nativePath)); }
    Status CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }
    // Joins an open figure: after (0, 0)-(10, 0), adding (10, 10)-(0, 10) also creates the edge
    // from (10, 0) to (10, 10).
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
        return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
    }
    Status AddLine(const PointF& p1, const PointF& p2) { return AddLine(p1.X, p1.Y, p2.X, p2.Y); }
    // The first and fourth points are the ends of the curve; the middle two are control points.
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
        return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
    }
    Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
        return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
    }
    Status AddRectangle(const RectF& r) {
        return SetStatus(GdipAddPathRectangle(nativePath, r.X, r.Y, r.Width, r.Height));
    }
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(GdipAddPathEllipse(nativePath, x, y, width, height));
    }
    Status AddEllipse(const RectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
    // With a matrix the bounds are those of the transformed path, and with a pen they allow for
    // the stroke width. Both are optional.
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr,
                     const Pen* pen = nullptr) const {
        return SetStatus(GdipGetPathWorldBounds(
            nativePath, bounds, matrix != nullptr ? matrix->GetNativeMatrix() : nullptr,
            pen != nullptr ? pen->GetNativePen() : nullptr));
    }
    // Ask for this first, then size both the point and the type array to it; entry i of one
    // describes entry i of the other.
    INT GetPointCount() const {
        INT count = 0;
        SetStatus(GdipGetPointCount(nativePath, &count));
        return count;
    }
    Status GetPathPoints(PointF* points, INT count) const {
        return SetStatus(GdipGetPathPoints(nativePath, points, count));
    }
    Status GetPathTypes(BYTE* types, INT count) const {
        return SetStatus(GdipGetPathTypes(nativePath, types, count));
    }
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpPath* GetNativePath() const { return nativePath; }

private:
    // Adopts the handle Clone received, making the new object responsible for deleting it.
    explicit GraphicsPath(GpPath* p) : nativePath(p), lastResult(Ok) {}
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpPath* nativePath = nullptr;
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
