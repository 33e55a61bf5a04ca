/*
 * Draws on an image or a printer page by forwarding typed calls to the flat Gdip functions,
 * together with the native handle the object owns. A constructor acquires that handle and the
 * destructor gives it back; in between, callers set up units, transform, clip and modes, then
 * fill, stroke or place images. Wrapper arguments are unwrapped on the way, a null wrapper
 * becoming a null handle. Nearly all results pass through SetStatus, which keeps a failure until
 * GetLastStatus reads and clears it, so a run of calls can be checked once at its end.
 */
#pragma once
// Graphics wrapper: a drawing surface with transform, clip and modes.

#include "platform/GdiplusBase.h"
#include "platform/GdiplusBitmap.h"
#include "platform/GdiplusBrush.h"
#include "platform/GdiplusColor.h"
#include "platform/GdiplusFlat.h"
#include "platform/GdiplusFont.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusMatrix.h"
#include "platform/GdiplusPath.h"
#include "platform/GdiplusPen.h"
#include "platform/GdiplusRegion.h"
#include "platform/GdiplusTextureBrush.h"

namespace Gdiplus {

// Owns one native handle for its whole life. Destroy it before the matching GdiplusShutdown,
// because the release in the destructor is a Gdip call too and would answer GdiplusNotInitialized
// afterwards.
class Graphics : public GdiplusBase {
public:
    // A failed creation still yields an object, with the reason waiting in GetLastStatus, so
    // testing the pointer is not enough. The caller deletes the result.
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    // Fails (NULL native graphics, OutOfMemory) for indexed images.
    explicit Graphics(Image* image) {
        // Starts null so that the handle is null when the image is null or the flat call hands
        // nothing back; the destructor relies on this.
        GpGraphics* g = nullptr;
        // The null test has to come first, since GetNativeImage is called through the pointer. For
        // a null image the flat function is not reached at all.
        lastResult = image != nullptr ? GdipGetImageGraphicsContext(image->GetNativeImage(), &g)
                                      : InvalidParameter;
        nativeGraphics = g;
    }
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }

    // On the page in progress of a printer device context.
    explicit Graphics(HDC hdc) {
        GpGraphics* g = nullptr;
        // Stored directly instead of through SetStatus: the object is new, so there is no earlier
        // failure to preserve.
        lastResult = GdipCreateFromHDC(hdc, &g);
        nativeGraphics = g;
    }
    ~Graphics() {
        // Creation may have failed, leaving nothing to release.
        if (nativeGraphics != nullptr) {
            GdipDeleteGraphics(nativeGraphics);
        }
    }

    // The status is neither returned nor recorded here, so GetLastStatus says nothing about a
    // flush.
    void Flush() { GdipFlush(nativeGraphics, 0); }

    // NULL when the Graphics has no device context.
    HDC GetHDC() {
        // The null seed is what the caller gets when the call fails; the reason is kept for
        // GetLastStatus.
        HDC hdc = nullptr;
        SetStatus(GdipGetDC(nativeGraphics, &hdc));
        return hdc;
    }
    // Takes the handle that GetHDC returned. GDI+ expects the two calls in pairs, with the release
    // before drawing through this object resumes.
    void ReleaseHDC(HDC hdc) { SetStatus(GdipReleaseDC(nativeGraphics, hdc)); }

    Status SetPageUnit(Unit unit) { return SetStatus(GdipSetPageUnit(nativeGraphics, unit)); }
    Unit GetPageUnit() const {
        // UnitDisplay is also a valid answer, so only the recorded status tells a failed query
        // from a real one.
        Unit unit = UnitDisplay;
        SetStatus(GdipGetPageUnit(nativeGraphics, &unit));
        return unit;
    }
    // Multiplies lengths given in page units: with UnitPixel, scale 2 and an identity transform, a
    // width of 10 covers 20 pixels.
    Status SetPageScale(REAL scale) { return SetStatus(GdipSetPageScale(nativeGraphics, scale)); }
    REAL GetPageScale() const {
        REAL scale = 1.0f;
        SetStatus(GdipGetPageScale(nativeGraphics, &scale));
        return scale;
    }
    Status SetSmoothingMode(SmoothingMode mode) {
        return SetStatus(GdipSetSmoothingMode(nativeGraphics, mode));
    }
    SmoothingMode GetSmoothingMode() const {
        // Seeded with the invalid mode, so that a query that writes nothing cannot be mistaken for
        // a real setting. The pixel offset and interpolation getters do the same.
        SmoothingMode mode = SmoothingModeInvalid;
        SetStatus(GdipGetSmoothingMode(nativeGraphics, &mode));
        return mode;
    }
    Status SetTextRenderingHint(TextRenderingHint hint) {
        return SetStatus(GdipSetTextRenderingHint(nativeGraphics, hint));
    }
    TextRenderingHint GetTextRenderingHint() const {
        TextRenderingHint hint = TextRenderingHintSystemDefault;
        SetStatus(GdipGetTextRenderingHint(nativeGraphics, &hint));
        return hint;
    }
    Status SetPixelOffsetMode(PixelOffsetMode mode) {
        return SetStatus(GdipSetPixelOffsetMode(nativeGraphics, mode));
    }
    PixelOffsetMode GetPixelOffsetMode() const {
        PixelOffsetMode mode = PixelOffsetModeInvalid;
        SetStatus(GdipGetPixelOffsetMode(nativeGraphics, &mode));
        return mode;
    }
    Status SetInterpolationMode(InterpolationMode mode) {
        return SetStatus(GdipSetInterpolationMode(nativeGraphics, mode));
    }
    InterpolationMode GetInterpolationMode() const {
        InterpolationMode mode = InterpolationModeInvalid;
        SetStatus(GdipGetInterpolationMode(nativeGraphics, &mode));
        return mode;
    }
    Status SetCompositingMode(CompositingMode mode) {
        return SetStatus(GdipSetCompositingMode(nativeGraphics, mode));
    }
    CompositingMode GetCompositingMode() const {
        // Unlike the Invalid seeds above, SourceOver is a real mode, so a caller that must be sure
        // has to look at GetLastStatus.
        CompositingMode mode = CompositingModeSourceOver;
        SetStatus(GdipGetCompositingMode(nativeGraphics, &mode));
        return mode;
    }
    Status SetCompositingQuality(CompositingQuality quality) {
        return SetStatus(GdipSetCompositingQuality(nativeGraphics, quality));
    }
    Status SetTextContrast(UINT contrast) {
        return SetStatus(GdipSetTextContrast(nativeGraphics, contrast));
    }
    REAL GetDpiX() const {
        // Zero stands for a failed query; test for it before dividing by the result.
        REAL dpi = 0.0f;
        SetStatus(GdipGetDpiX(nativeGraphics, &dpi));
        return dpi;
    }
    REAL GetDpiY() const {
        REAL dpi = 0.0f;
        SetStatus(GdipGetDpiY(nativeGraphics, &dpi));
        return dpi;
    }

    // Returns a token for Restore, which brings back the transform, clip and modes as they were at
    // this point. Callable on a const object because only the native side and lastResult change.
    GraphicsState Save() const {
        // A failed save returns this 0, so check the status before keeping the token for Restore.
        GraphicsState state = 0;
        SetStatus(GdipSaveGraphics(nativeGraphics, &state));
        return state;
    }
    Status Restore(GraphicsState state) {
        return SetStatus(GdipRestoreGraphics(nativeGraphics, state));
    }

    // Replaces the clip unless another mode is given; the shortcuts IntersectClip and ExcludeClip
    // only supply that mode.
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace) {
        return SetStatus(
            GdipSetClipRect(nativeGraphics, rect.X, rect.Y, rect.Width, rect.Height, mode));
    }
    Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace) {
        return SetStatus(
            GdipSetClipRectI(nativeGraphics, rect.X, rect.Y, rect.Width, rect.Height, mode));
    }
    // A null path is handed on as a null handle and the flat call decides the status. A bare
    // nullptr argument does not compile, as it fits the Region overload equally well; pass a typed
    // pointer.
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace) {
        return SetStatus(GdipSetClipPath(nativeGraphics,
                                         path != nullptr ? path->GetNativePath() : nullptr, mode));
    }
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace) {
        return SetStatus(GdipSetClipRegion(
            nativeGraphics, region != nullptr ? region->GetNativeRegion() : nullptr, mode));
    }
    // Narrows the current clip: with a clip of (0, 0, 10, 10), the rectangle (5, 5, 10, 10) leaves
    // (5, 5, 5, 5).
    Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
    Status IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
    // Cuts the rectangle out of the current clip: from (0, 0, 10, 10), excluding (5, 0, 5, 10)
    // leaves the left half, (0, 0, 5, 10).
    Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
    Status ExcludeClip(const Region* region) { return SetClip(region, CombineModeExclude); }
    Status ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }
    Status GetClipBounds(RectF* rect) const {
        return SetStatus(GdipGetClipBounds(nativeGraphics, rect));
    }
    BOOL IsClipEmpty() const {
        // FALSE also comes back when the query fails, so "not empty" is certain only with an Ok
        // status.
        BOOL result = FALSE;
        SetStatus(GdipIsClipEmpty(nativeGraphics, &result));
        return result;
    }
    BOOL IsVisible(REAL x, REAL y) const {
        BOOL result = FALSE;
        SetStatus(GdipIsVisiblePoint(nativeGraphics, x, y, &result));
        return result;
    }
    BOOL IsVisible(const PointF& point) const { return IsVisible(point.X, point.Y); }

    Status SetTransform(const Matrix* matrix) {
        return SetStatus(GdipSetWorldTransform(
            nativeGraphics, matrix != nullptr ? matrix->GetNativeMatrix() : nullptr));
    }
    // Writes into the native matrix of the caller's object, which must therefore already exist; no
    // new Matrix is created.
    Status GetTransform(Matrix* matrix) const {
        return SetStatus(GdipGetWorldTransform(
            nativeGraphics, matrix != nullptr ? matrix->GetNativeMatrix() : nullptr));
    }
    Status ResetTransform() { return SetStatus(GdipResetWorldTransform(nativeGraphics)); }
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipMultiplyWorldTransform(
            nativeGraphics, matrix != nullptr ? matrix->GetNativeMatrix() : nullptr, order));
    }
    // With the default prepend order the newest step acts on points first. TranslateTransform(10,
    // 0) followed by ScaleTransform(2, 2) takes (1, 1) to (2, 2) and then to (12, 2); appending
    // the scale instead gives (11, 1) and then (22, 2).
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipTranslateWorldTransform(nativeGraphics, dx, dy, order));
    }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipScaleWorldTransform(nativeGraphics, sx, sy, order));
    }
    // The angle is in degrees. In the row-vector convention 90 takes (1, 0) to (0, 1), which looks
    // clockwise where y grows downwards.
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipRotateWorldTransform(nativeGraphics, angle, order));
    }

    Status Clear(const Color& color) {
        return SetStatus(GdipGraphicsClear(nativeGraphics, color.GetValue()));
    }

    // Both arguments may be null here without a crash in the wrapper; the null handles go to the
    // flat call, whose status is returned.
    Status FillPath(const Brush* brush, const GraphicsPath* path) {
        return SetStatus(GdipFillPath(nativeGraphics, NativeOf(brush),
                                      path != nullptr ? path->GetNativePath() : nullptr));
    }
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(GdipFillRectangle(nativeGraphics, NativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const RectF& rect) {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    // The integer overload goes to a flat function of its own. Arguments mixing INT and REAL match
    // neither overload better and fail to compile, so cast them to one type.
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
        return SetStatus(GdipFillRectangleI(nativeGraphics, NativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const Rect& rect) {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(GdipFillEllipse(nativeGraphics, NativeOf(brush), x, y, width, height));
    }
    Status FillEllipse(const Brush* brush, const RectF& rect) {
        return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillRegion(const Brush* brush, const Region* region) {
        return SetStatus(GdipFillRegion(nativeGraphics, NativeOf(brush),
                                        region != nullptr ? region->GetNativeRegion() : nullptr));
    }

    // There is no integer twin, so INT arguments are converted to REAL, which holds whole numbers
    // exactly up to 16777216.
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
        return SetStatus(GdipDrawLine(nativeGraphics, PenOf(pen), x1, y1, x2, y2));
    }
    Status DrawLine(const Pen* pen, const PointF& p1, const PointF& p2) {
        return DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y);
    }
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(GdipDrawRectangle(nativeGraphics, PenOf(pen), x, y, width, height));
    }
    Status DrawRectangle(const Pen* pen, const RectF& rect) {
        return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(GdipDrawEllipse(nativeGraphics, PenOf(pen), x, y, width, height));
    }
    Status DrawEllipse(const Pen* pen, const RectF& rect) {
        return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawPath(const Pen* pen, const GraphicsPath* path) {
        return SetStatus(GdipDrawPath(nativeGraphics, PenOf(pen),
                                      path != nullptr ? path->GetNativePath() : nullptr));
    }

    // At physical size (image dpi against this Graphics' dpi).
    Status DrawImage(Image* image, INT x, INT y) {
        return SetStatus(GdipDrawImageI(nativeGraphics, ImageOf(image), x, y));
    }
    Status DrawImage(Image* image, REAL x, REAL y) {
        return SetStatus(GdipDrawImage(nativeGraphics, ImageOf(image), x, y));
    }
    // Onto the rectangle, dpi ignored.
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height) {
        return SetStatus(GdipDrawImageRectI(nativeGraphics, ImageOf(image), x, y, width, height));
    }
    // Keeps integer rectangles on the integer path, while the RectF overload below takes the REAL
    // one.
    Status DrawImage(Image* image, const Rect& rect) {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(GdipDrawImageRect(nativeGraphics, ImageOf(image), x, y, width, height));
    }
    Status DrawImage(Image* image, const RectF& rect) {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }

    // Glyphs at baseline origins (see GdipDrawDriverString).
    Status DrawDriverString(const UINT16* text, INT length, const Font* font, const Brush* brush,
                            const PointF* positions, INT flags, const Matrix* matrix) {
        // Font, brush and matrix are unwrapped or passed as null, but text and positions go on
        // unchanged, so both arrays must stay readable for the whole call.
        return SetStatus(GdipDrawDriverString(
            nativeGraphics, text, length, font != nullptr ? font->GetNativeFont() : nullptr,
            NativeOf(brush), positions, flags,
            matrix != nullptr ? matrix->GetNativeMatrix() : nullptr));
    }

    // Reading clears the record. If SetTransform fails and FillPath then succeeds, the first read
    // returns the SetTransform failure and a second read returns Ok.
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    // Lends the handle without giving up ownership; it must not be deleted by the caller nor used
    // after this object is gone.
    GpGraphics* GetNativeGraphics() const { return nativeGraphics; }

private:
    // These three helpers let drawing methods accept null wrappers without dereferencing them.
    static GpBrush* NativeOf(const Brush* brush) {
        return brush != nullptr ? brush->GetNativeBrush() : nullptr;
    }
    static GpPen* PenOf(const Pen* pen) { return pen != nullptr ? pen->GetNativePen() : nullptr; }
    static GpImage* ImageOf(const Image* image) {
        return image != nullptr ? image->GetNativeImage() : nullptr;
    }
    // Records failures only, so a later success does not hide an earlier error; a later failure
    // does replace it. The status of this very call is returned unchanged.
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpGraphics* nativeGraphics = nullptr;
    // Mutable because const queries record failures too. Even const calls on one object can
    // therefore write shared state, and threads sharing it need a lock.
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
