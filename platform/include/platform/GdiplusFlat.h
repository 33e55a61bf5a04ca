#pragma once
// The GDI+ flat API: C-linkage functions with the SDK's names, parameter orders
// and statuses. Conventions shared by every function:
// - a NULL object or out pointer answers InvalidParameter and changes nothing;
// - a call before GdiplusStartup answers GdiplusNotInitialized;
// - a non-finite (NaN, infinite) coordinate, size or matrix element answers
//   InvalidParameter and draws or changes nothing;
// - objects are not thread-safe: one thread at a time per object.

#include "platform/GdiplusEnums.h"
#include "platform/GdiplusExport.h"
#include "platform/GdiplusGpTypes.h"
#include "platform/GdiplusPixelFormats.h"
#include "platform/GdiplusTypes.h"
#include "platform/WinTypes.h"

namespace Gdiplus {

extern "C" {

// ---- Graphics -------------------------------------------------------------
// Graphics on a bitmap: page unit Display (one bitmap pixel), dpi = the bitmap's
// resolution at this moment. Indexed bitmaps → OutOfMemory and *graphics NULL.
// The image must outlive the graphics.
GDIPLUS_API Status WINGDIPAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GDIPLUS_API Status WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics);
// A Graphics on the page in progress of a printer device context (between
// StartPage and EndPage; outside a page: WrongState). Its output passes through
// the DC's mapping as it is now; its dpi is the printer's.
GDIPLUS_API Status WINGDIPAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
// The device context of a Graphics made on one (NotImplemented for bitmaps);
// GdipReleaseDC takes it back.
GDIPLUS_API Status WINGDIPAPI GdipGetDC(GpGraphics* graphics, HDC* hdc);
GDIPLUS_API Status WINGDIPAPI GdipReleaseDC(GpGraphics* graphics, HDC hdc);
GDIPLUS_API Status WINGDIPAPI GdipFlush(GpGraphics* graphics, INT intention);

GDIPLUS_API Status WINGDIPAPI GdipSetPageUnit(GpGraphics* graphics, Unit unit);
GDIPLUS_API Status WINGDIPAPI GdipGetPageUnit(GpGraphics* graphics, Unit* unit);
GDIPLUS_API Status WINGDIPAPI GdipSetPageScale(GpGraphics* graphics, REAL scale);
GDIPLUS_API Status WINGDIPAPI GdipGetPageScale(GpGraphics* graphics, REAL* scale);
GDIPLUS_API Status WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GDIPLUS_API Status WINGDIPAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
GDIPLUS_API Status WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics,
                                                       TextRenderingHint mode);
GDIPLUS_API Status WINGDIPAPI GdipGetTextRenderingHint(GpGraphics* graphics,
                                                       TextRenderingHint* mode);
GDIPLUS_API Status WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
GDIPLUS_API Status WINGDIPAPI GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);
GDIPLUS_API Status WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics,
                                                       InterpolationMode mode);
GDIPLUS_API Status WINGDIPAPI GdipGetInterpolationMode(GpGraphics* graphics,
                                                       InterpolationMode* mode);
GDIPLUS_API Status WINGDIPAPI GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
GDIPLUS_API Status WINGDIPAPI GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode);
GDIPLUS_API Status WINGDIPAPI GdipSetCompositingQuality(GpGraphics* graphics,
                                                        CompositingQuality quality);
GDIPLUS_API Status WINGDIPAPI GdipGetCompositingQuality(GpGraphics* graphics,
                                                        CompositingQuality* quality);
GDIPLUS_API Status WINGDIPAPI GdipSetTextContrast(GpGraphics* graphics, UINT contrast);
GDIPLUS_API Status WINGDIPAPI GdipGetTextContrast(GpGraphics* graphics, UINT* contrast);
GDIPLUS_API Status WINGDIPAPI GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
GDIPLUS_API Status WINGDIPAPI GdipGetDpiY(GpGraphics* graphics, REAL* dpi);

// Pushes a snapshot of transform, page unit/scale, clip and every mode. Restoring
// an id pops it and every newer snapshot; an unknown or used id is Ok, no change.
GDIPLUS_API Status WINGDIPAPI GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
GDIPLUS_API Status WINGDIPAPI GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);

// Clips are taken through the current world and page transform into device
// space, combined there and then stay on those pixels. They are aliased: a
// device pixel is inside when its centre is.
GDIPLUS_API Status WINGDIPAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width,
                                              REAL height, CombineMode mode);
GDIPLUS_API Status WINGDIPAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width,
                                               INT height, CombineMode mode);
GDIPLUS_API Status WINGDIPAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region,
                                                CombineMode mode);
GDIPLUS_API Status WINGDIPAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
GDIPLUS_API Status WINGDIPAPI GdipResetClip(GpGraphics* graphics);
// World coordinates of the current transform. The infinite clip reports
// (-4194304, -4194304, 8388608, 8388608) through that transform.
GDIPLUS_API Status WINGDIPAPI GdipGetClipBounds(GpGraphics* graphics, RectF* rect);
GDIPLUS_API Status WINGDIPAPI GdipIsClipEmpty(GpGraphics* graphics, BOOL* result);
// Whether the device pixel holding the world point is inside clip and surface.
GDIPLUS_API Status WINGDIPAPI GdipIsVisiblePoint(GpGraphics* graphics, REAL x, REAL y,
                                                 BOOL* result);

// World transform W, row-vector convention p' = p·W. Prepend: W := M·W.
GDIPLUS_API Status WINGDIPAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipResetWorldTransform(GpGraphics* graphics);
GDIPLUS_API Status WINGDIPAPI GdipMultiplyWorldTransform(GpGraphics* graphics,
                                                         GDIPCONST GpMatrix* matrix,
                                                         MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy,
                                                          MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy,
                                                      MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL angle,
                                                       MatrixOrder order);

// Replaces every pixel inside the clip (no blending); ignores the transform.
GDIPLUS_API Status WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color);

// Fills: the path's fill mode; rectangles with negative sizes are normalised.
GDIPLUS_API Status WINGDIPAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GDIPLUS_API Status WINGDIPAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x,
                                                REAL y, REAL width, REAL height);
GDIPLUS_API Status WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y,
                                                 INT width, INT height);
GDIPLUS_API Status WINGDIPAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y,
                                              REAL width, REAL height);
GDIPLUS_API Status WINGDIPAPI GdipFillRegion(GpGraphics* graphics, GpBrush* brush,
                                             GpRegion* region);

// Strokes: world-unit pens follow world × page (non-uniform scales give
// elliptical pens); rectangles with negative sizes are normalised.
GDIPLUS_API Status WINGDIPAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1,
                                           REAL x2, REAL y2);
GDIPLUS_API Status WINGDIPAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y,
                                                REAL width, REAL height);
GDIPLUS_API Status WINGDIPAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y,
                                              REAL width, REAL height);
GDIPLUS_API Status WINGDIPAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);

// Images. The Rect forms map the whole image onto the world rectangle and ignore
// its dpi; the point forms draw it at physical size (pixels × graphics dpi /
// image dpi). Bilinear without prefilter (NearestNeighbor when set); outside
// the image is transparent.
GDIPLUS_API Status WINGDIPAPI GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y,
                                                 INT width, INT height);
GDIPLUS_API Status WINGDIPAPI GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x,
                                                REAL y, REAL width, REAL height);
GDIPLUS_API Status WINGDIPAPI GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
GDIPLUS_API Status WINGDIPAPI GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y);

// ---- Paths ----------------------------------------------------------------
GDIPLUS_API Status WINGDIPAPI GdipCreatePath(FillMode brushMode, GpPath** path);
GDIPLUS_API Status WINGDIPAPI GdipClonePath(GpPath* path, GpPath** clonePath);
GDIPLUS_API Status WINGDIPAPI GdipDeletePath(GpPath* path);
GDIPLUS_API Status WINGDIPAPI GdipResetPath(GpPath* path);
GDIPLUS_API Status WINGDIPAPI GdipGetPointCount(GpPath* path, INT* count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathPoints(GpPath* path, PointF* points, INT count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathFillMode(GpPath* path, FillMode* fillmode);
GDIPLUS_API Status WINGDIPAPI GdipSetPathFillMode(GpPath* path, FillMode fillmode);
GDIPLUS_API Status WINGDIPAPI GdipStartPathFigure(GpPath* path);
GDIPLUS_API Status WINGDIPAPI GdipClosePathFigure(GpPath* path);
GDIPLUS_API Status WINGDIPAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GDIPLUS_API Status WINGDIPAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2,
                                                REAL x3, REAL y3, REAL x4, REAL y4);
GDIPLUS_API Status WINGDIPAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width,
                                                   REAL height);
GDIPLUS_API Status WINGDIPAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width,
                                                 REAL height);
// Bounds of the path's curves after matrix (may be NULL); pen widens them (may be NULL).
GDIPLUS_API Status WINGDIPAPI GdipGetPathWorldBounds(GpPath* path, RectF* bounds,
                                                     GDIPCONST GpMatrix* matrix,
                                                     GDIPCONST GpPen* pen);

// ---- Regions --------------------------------------------------------------
// Regions keep their geometry (resolution independent) and are taken through
// the graphics' transform when they become a clip.
GDIPLUS_API Status WINGDIPAPI GdipCreateRegion(GpRegion** region);
GDIPLUS_API Status WINGDIPAPI GdipCreateRegionRect(GDIPCONST RectF* rect, GpRegion** region);
GDIPLUS_API Status WINGDIPAPI GdipCreateRegionPath(GpPath* path, GpRegion** region);
GDIPLUS_API Status WINGDIPAPI GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion);
GDIPLUS_API Status WINGDIPAPI GdipDeleteRegion(GpRegion* region);
GDIPLUS_API Status WINGDIPAPI GdipSetInfinite(GpRegion* region);
GDIPLUS_API Status WINGDIPAPI GdipSetEmpty(GpRegion* region);
GDIPLUS_API Status WINGDIPAPI GdipCombineRegionRect(GpRegion* region, GDIPCONST RectF* rect,
                                                    CombineMode mode);
GDIPLUS_API Status WINGDIPAPI GdipCombineRegionPath(GpRegion* region, GpPath* path,
                                                    CombineMode mode);
GDIPLUS_API Status WINGDIPAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* region2,
                                                      CombineMode mode);
// graphics may be NULL; the point is in the region's own coordinates.
GDIPLUS_API Status WINGDIPAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y,
                                                       GpGraphics* graphics, BOOL* result);

// ---- Matrices -------------------------------------------------------------
// (x, y) ↦ (x·m11 + y·m21 + dx, x·m12 + y·m22 + dy).
GDIPLUS_API Status WINGDIPAPI GdipCreateMatrix(GpMatrix** matrix);
GDIPLUS_API Status WINGDIPAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx,
                                                REAL dy, GpMatrix** matrix);
GDIPLUS_API Status WINGDIPAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix);
GDIPLUS_API Status WINGDIPAPI GdipDeleteMatrix(GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21,
                                                    REAL m22, REAL dx, REAL dy);
// m receives the six elements m11, m12, m21, m22, dx, dy.
GDIPLUS_API Status WINGDIPAPI GdipGetMatrixElements(GDIPCONST GpMatrix* matrix, REAL* m);
GDIPLUS_API Status WINGDIPAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2,
                                                 MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY,
                                                  MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY,
                                              MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order);
// A singular matrix answers InvalidParameter and stays as it was.
GDIPLUS_API Status WINGDIPAPI GdipInvertMatrix(GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipIsMatrixIdentity(GDIPCONST GpMatrix* matrix, BOOL* result);
GDIPLUS_API Status WINGDIPAPI GdipIsMatrixInvertible(GDIPCONST GpMatrix* matrix, BOOL* result);
GDIPLUS_API Status WINGDIPAPI GdipTransformMatrixPoints(GpMatrix* matrix, PointF* pts, INT count);

// ---- Brushes --------------------------------------------------------------
GDIPLUS_API Status WINGDIPAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GDIPLUS_API Status WINGDIPAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
GDIPLUS_API Status WINGDIPAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
GDIPLUS_API Status WINGDIPAPI GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush);
GDIPLUS_API Status WINGDIPAPI GdipDeleteBrush(GpBrush* brush);
GDIPLUS_API Status WINGDIPAPI GdipGetBrushType(GpBrush* brush, BrushType* type);

// Texture brushes copy the image; one image pixel is one brush unit, the brush
// transform maps brush space to world space (Prepend: B := T·B).
GDIPLUS_API Status WINGDIPAPI GdipCreateTexture(GpImage* image, WrapMode wrapmode,
                                                GpTexture** texture);
GDIPLUS_API Status WINGDIPAPI GdipGetTextureWrapMode(GpTexture* brush, WrapMode* wrapmode);
GDIPLUS_API Status WINGDIPAPI GdipSetTextureWrapMode(GpTexture* brush, WrapMode wrapmode);
GDIPLUS_API Status WINGDIPAPI GdipSetTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipResetTextureTransform(GpTexture* brush);
GDIPLUS_API Status WINGDIPAPI GdipMultiplyTextureTransform(GpTexture* brush,
                                                           GDIPCONST GpMatrix* matrix,
                                                           MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy,
                                                            MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy,
                                                        MatrixOrder order);

// ---- Pens -----------------------------------------------------------------
// Defaults: caps Flat, join Miter, miter limit 10, solid, alignment Center.
// Widths are in unit (UnitWorld: world units through world × page); width 0 and
// widths under one device pixel draw one device pixel wide.
GDIPLUS_API Status WINGDIPAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GDIPLUS_API Status WINGDIPAPI GdipClonePen(GpPen* pen, GpPen** clonepen);
GDIPLUS_API Status WINGDIPAPI GdipDeletePen(GpPen* pen);
GDIPLUS_API Status WINGDIPAPI GdipSetPenWidth(GpPen* pen, REAL width);
GDIPLUS_API Status WINGDIPAPI GdipGetPenWidth(GpPen* pen, REAL* width);
GDIPLUS_API Status WINGDIPAPI GdipSetPenUnit(GpPen* pen, GpUnit unit);
GDIPLUS_API Status WINGDIPAPI GdipGetPenUnit(GpPen* pen, GpUnit* unit);
GDIPLUS_API Status WINGDIPAPI GdipSetPenColor(GpPen* pen, ARGB argb);
GDIPLUS_API Status WINGDIPAPI GdipGetPenColor(GpPen* pen, ARGB* argb);
GDIPLUS_API Status WINGDIPAPI GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap,
                                                      DashCap dashCap);
GDIPLUS_API Status WINGDIPAPI GdipSetPenStartCap(GpPen* pen, LineCap startCap);
GDIPLUS_API Status WINGDIPAPI GdipGetPenStartCap(GpPen* pen, LineCap* startCap);
GDIPLUS_API Status WINGDIPAPI GdipSetPenEndCap(GpPen* pen, LineCap endCap);
GDIPLUS_API Status WINGDIPAPI GdipGetPenEndCap(GpPen* pen, LineCap* endCap);
GDIPLUS_API Status WINGDIPAPI GdipSetPenDashCap197819(GpPen* pen, DashCap dashCap);
GDIPLUS_API Status WINGDIPAPI GdipGetPenDashCap197819(GpPen* pen, DashCap* dashCap);
GDIPLUS_API Status WINGDIPAPI GdipSetPenLineJoin(GpPen* pen, LineJoin lineJoin);
GDIPLUS_API Status WINGDIPAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* lineJoin);
// Values below 1 are stored as 1.
GDIPLUS_API Status WINGDIPAPI GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit);
GDIPLUS_API Status WINGDIPAPI GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit);
GDIPLUS_API Status WINGDIPAPI GdipSetPenDashStyle(GpPen* pen, DashStyle dashStyle);
GDIPLUS_API Status WINGDIPAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* dashStyle);
// In pen widths.
GDIPLUS_API Status WINGDIPAPI GdipSetPenDashOffset(GpPen* pen, REAL offset);
GDIPLUS_API Status WINGDIPAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset);
// Entries in pen widths, each finite and > 0 (else InvalidParameter, pen
// unchanged); sets DashStyleCustom.
GDIPLUS_API Status WINGDIPAPI GdipSetPenDashArray(GpPen* pen, GDIPCONST REAL* dash, INT count);
GDIPLUS_API Status WINGDIPAPI GdipGetPenDashCount(GpPen* pen, INT* count);
GDIPLUS_API Status WINGDIPAPI GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count);
GDIPLUS_API Status WINGDIPAPI GdipSetPenMode(GpPen* pen, PenAlignment penMode);
GDIPLUS_API Status WINGDIPAPI GdipGetPenMode(GpPen* pen, PenAlignment* penMode);

// ---- Images and bitmaps ---------------------------------------------------
// scan0 NULL: the layer allocates zeroed pixels (stride argument ignored).
// scan0 given: the bitmap aliases the caller's memory, which must stay alive until
// GdipDisposeImage; stride a multiple of 4, negative for bottom-up rows.
GDIPLUS_API Status WINGDIPAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride,
                                                        PixelFormat format, BYTE* scan0,
                                                        GpBitmap** bitmap);
GDIPLUS_API Status WINGDIPAPI GdipDisposeImage(GpImage* image);
GDIPLUS_API Status WINGDIPAPI GdipGetImageType(GpImage* image, ImageType* type);
GDIPLUS_API Status WINGDIPAPI GdipGetImageWidth(GpImage* image, UINT* width);
GDIPLUS_API Status WINGDIPAPI GdipGetImageHeight(GpImage* image, UINT* height);
GDIPLUS_API Status WINGDIPAPI GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
GDIPLUS_API Status WINGDIPAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
GDIPLUS_API Status WINGDIPAPI GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
GDIPLUS_API Status WINGDIPAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
// Lock formats may differ from the bitmap's (converted on lock, written back on
// unlock for Write locks). A second lock → WrongState; rect outside → InvalidParameter.
GDIPLUS_API Status WINGDIPAPI GdipBitmapLockBits(GpBitmap* bitmap, GDIPCONST Rect* rect, UINT flags,
                                                 PixelFormat format, BitmapData* lockedBitmapData);
GDIPLUS_API Status WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData);
// Straight ARGB. Indexed bitmaps: GetPixel gives the palette colour, SetPixel
// stores the nearest palette entry (alpha included in the distance).
GDIPLUS_API Status WINGDIPAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
GDIPLUS_API Status WINGDIPAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
// A new bitmap converted to format (PixelFormatDontCare: the source's); a
// rectangle not inside the source → OutOfMemory.
GDIPLUS_API Status WINGDIPAPI GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height,
                                                   PixelFormat format, GpBitmap* srcBitmap,
                                                   GpBitmap** dstBitmap);
GDIPLUS_API Status WINGDIPAPI GdipCloneImage(GpImage* image, GpImage** cloneImage);
GDIPLUS_API Status WINGDIPAPI GdipGetImagePaletteSize(GpImage* image, INT* size);
GDIPLUS_API Status WINGDIPAPI GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size);
GDIPLUS_API Status WINGDIPAPI GdipSetImagePalette(GpImage* image, GDIPCONST ColorPalette* palette);

} // extern "C"

} // namespace Gdiplus
