#pragma once
// Linear and path gradient brushes: flat functions and wrapper classes.
//
// Blends. A preset blend (SetLinePresetBlend, SetPathGradientPresetBlend) is
// accepted with at least two entries, finite positions, the first exactly 0
// and the last exactly 1; anything else answers InvalidParameter and keeps the
// previous blend. Interior positions are clamped into [0, 1]. Equal
// neighbouring positions make a hard step; for a list that is not monotonic,
// the colour at t comes from the first pair i (array order) with
// pos[i] <= t <= pos[i+1]. Colours are interpolated in straight ARGB. A preset
// blend replaces the brush's two end colours until a call that sets colours
// (SetLineColors, SetPathGradientCenterColor, SetPathGradientSurroundColors…)
// discards it; the blend count is 0 while no preset blend is in force.

#include "platform/GdiplusBrush.h"
#include "platform/GdiplusMatrix.h"
#include "platform/GdiplusPath.h"

#include <vector>

namespace Gdiplus {

extern "C" {

// ---- Linear gradients -----------------------------------------------------
// Colour 1 on the line through point1 perpendicular to point1→point2, colour 2
// on the perpendicular through point2, in brush space; the brush transform B
// maps brush space to world (Prepend: B := T·B, Append: B := B·T). The wrap
// mode repeats the [point1, point2] ramp: Tile repeats it, TileFlipX mirrors
// every other repetition; TileFlipY paints like Tile and TileFlipXY like
// TileFlipX. WrapModeClamp → InvalidParameter; point1 == point2 → OutOfMemory.
GDIPLUS_API Status WINGDIPAPI GdipCreateLineBrush(GDIPCONST PointF* point1,
                                                  GDIPCONST PointF* point2, ARGB color1,
                                                  ARGB color2, WrapMode wrapMode,
                                                  GpLineGradient** lineGradient);
GDIPLUS_API Status WINGDIPAPI GdipCreateLineBrushI(GDIPCONST Point* point1, GDIPCONST Point* point2,
                                                   ARGB color1, ARGB color2, WrapMode wrapMode,
                                                   GpLineGradient** lineGradient);
GDIPLUS_API Status WINGDIPAPI GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2);
// colors receives two entries.
GDIPLUS_API Status WINGDIPAPI GdipGetLineColors(GpLineGradient* brush, ARGB* colors);
// Brush space: the box of the two points; a horizontal (vertical) vector spans
// a square centred on it.
GDIPLUS_API Status WINGDIPAPI GdipGetLineRect(GpLineGradient* brush, RectF* rect);
GDIPLUS_API Status WINGDIPAPI GdipSetLinePresetBlend(GpLineGradient* brush, GDIPCONST ARGB* blend,
                                                     GDIPCONST REAL* positions, INT count);
GDIPLUS_API Status WINGDIPAPI GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count);
// count below the blend count, or no preset blend → InvalidParameter.
GDIPLUS_API Status WINGDIPAPI GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend,
                                                     REAL* positions, INT count);
GDIPLUS_API Status WINGDIPAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapmode);
GDIPLUS_API Status WINGDIPAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapmode);
// A singular matrix → InvalidParameter. A brush whose transform becomes
// singular by the other calls paints nothing.
GDIPLUS_API Status WINGDIPAPI GdipSetLineTransform(GpLineGradient* brush,
                                                   GDIPCONST GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix);
GDIPLUS_API Status WINGDIPAPI GdipResetLineTransform(GpLineGradient* brush);
GDIPLUS_API Status WINGDIPAPI GdipMultiplyLineTransform(GpLineGradient* brush,
                                                        GDIPCONST GpMatrix* matrix,
                                                        MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy,
                                                         MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy,
                                                     MatrixOrder order);
GDIPLUS_API Status WINGDIPAPI GdipRotateLineTransform(GpLineGradient* brush, REAL angle,
                                                      MatrixOrder order);

// ---- Path gradients -------------------------------------------------------
// Inside the boundary (a copy of the path, or the closed polygon of the
// points, in world coordinates) the colour at a point is the blend at
// t = 1 − r/R: r its distance from the centre point, R the centre's distance
// to the boundary along the same ray. Position 0 is the boundary, 1 the
// centre. Nothing is painted outside the boundary; its edge is anti-aliased as
// the fill is. The default blend runs from the first surround colour (white)
// to the centre colour (black); only the first surround colour is painted.
// The centre defaults to the boundary's area centroid and may lie anywhere.
// Wrap modes are stored and reported (default Clamp); all paint like Clamp.
// A boundary with zero width or height (or fewer than two points) →
// OutOfMemory.
GDIPLUS_API Status WINGDIPAPI GdipCreatePathGradient(GDIPCONST PointF* points, INT count,
                                                     WrapMode wrapMode,
                                                     GpPathGradient** polyGradient);
GDIPLUS_API Status WINGDIPAPI GdipCreatePathGradientFromPath(GDIPCONST GpPath* path,
                                                             GpPathGradient** polyGradient);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colors);
GDIPLUS_API Status WINGDIPAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colors);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientSurroundColorCount(GpPathGradient* brush,
                                                                    INT* count);
// *count: 1 to the boundary's point count; on Get, the buffer size in and the
// number written out.
GDIPLUS_API Status WINGDIPAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush,
                                                                         GDIPCONST ARGB* color,
                                                                         INT* count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush,
                                                                         ARGB* color, INT* count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientCenterPoint(GpPathGradient* brush, PointF* point);
GDIPLUS_API Status WINGDIPAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush,
                                                             GDIPCONST PointF* point);
// Bounds of the boundary path.
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientRect(GpPathGradient* brush, RectF* rect);
GDIPLUS_API Status WINGDIPAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush,
                                                             GDIPCONST ARGB* blend,
                                                             GDIPCONST REAL* positions, INT count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientPresetBlendCount(GpPathGradient* brush,
                                                                  INT* count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend,
                                                             REAL* positions, INT count);
GDIPLUS_API Status WINGDIPAPI GdipGetPathGradientWrapMode(GpPathGradient* brush,
                                                          WrapMode* wrapmode);
GDIPLUS_API Status WINGDIPAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapmode);

} // extern "C"

namespace detail {

// Colour ↔ ARGB arrays for the wrappers' blend calls.
inline std::vector<ARGB> argbOf(const Color* colors, INT count) {
    std::vector<ARGB> argb;
    if (colors != nullptr && count > 0) {
        argb.reserve(static_cast<size_t>(count));
        for (INT i = 0; i < count; ++i) {
            argb.push_back(colors[i].GetValue());
        }
    }
    return argb;
}

inline void storeColors(const std::vector<ARGB>& argb, Color* colors) {
    for (size_t i = 0; i < argb.size(); ++i) {
        colors[i].SetValue(argb[i]);
    }
}

} // namespace detail

class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                        const Color& color2) {
        GpLineGradient* b = nullptr;
        lastResult = GdipCreateLineBrush(&point1, &point2, color1.GetValue(), color2.GetValue(),
                                         WrapModeTile, &b);
        nativeBrush = b;
    }
    LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                        const Color& color2) {
        GpLineGradient* b = nullptr;
        lastResult = GdipCreateLineBrushI(&point1, &point2, color1.GetValue(), color2.GetValue(),
                                          WrapModeTile, &b);
        nativeBrush = b;
    }

    LinearGradientBrush* Clone() const override {
        GpBrush* b = nullptr;
        if (SetStatus(GdipCloneBrush(nativeBrush, &b)) != Ok) {
            return nullptr;
        }
        return new LinearGradientBrush(b);
    }
    GpLineGradient* GetNative() const { return static_cast<GpLineGradient*>(nativeBrush); }

    Status SetLinearColors(const Color& color1, const Color& color2) {
        return SetStatus(GdipSetLineColors(GetNative(), color1.GetValue(), color2.GetValue()));
    }
    // colors receives two entries.
    Status GetLinearColors(Color* colors) const {
        ARGB argb[2] = {};
        const Status s = SetStatus(GdipGetLineColors(GetNative(), argb));
        if (s == Ok && colors != nullptr) {
            colors[0].SetValue(argb[0]);
            colors[1].SetValue(argb[1]);
        }
        return s;
    }
    Status GetRectangle(RectF* rect) const { return SetStatus(GdipGetLineRect(GetNative(), rect)); }
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions,
                                  INT count) {
        if (presetColors == nullptr || count <= 0) {
            return SetStatus(InvalidParameter);
        }
        const std::vector<ARGB> argb = detail::argbOf(presetColors, count);
        return SetStatus(GdipSetLinePresetBlend(GetNative(), argb.data(), blendPositions, count));
    }
    INT GetInterpolationColorCount() const {
        INT count = 0;
        SetStatus(GdipGetLinePresetBlendCount(GetNative(), &count));
        return count;
    }
    Status GetInterpolationColors(Color* presetColors, REAL* blendPositions, INT count) const {
        if (presetColors == nullptr || count <= 0) {
            return SetStatus(InvalidParameter);
        }
        std::vector<ARGB> argb(static_cast<size_t>(GetInterpolationColorCount()));
        const Status s =
            SetStatus(GdipGetLinePresetBlend(GetNative(), argb.data(), blendPositions, count));
        if (s == Ok) {
            detail::storeColors(argb, presetColors);
        }
        return s;
    }
    Status SetWrapMode(WrapMode wrapMode) {
        return SetStatus(GdipSetLineWrapMode(GetNative(), wrapMode));
    }
    WrapMode GetWrapMode() const {
        WrapMode mode = WrapModeTile;
        SetStatus(GdipGetLineWrapMode(GetNative(), &mode));
        return mode;
    }
    Status SetTransform(const Matrix* matrix) {
        return SetStatus(GdipSetLineTransform(
            GetNative(), matrix != nullptr ? matrix->GetNativeMatrix() : nullptr));
    }
    Status GetTransform(Matrix* matrix) const {
        return SetStatus(GdipGetLineTransform(
            GetNative(), matrix != nullptr ? matrix->GetNativeMatrix() : nullptr));
    }
    Status ResetTransform() { return SetStatus(GdipResetLineTransform(GetNative())); }
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipMultiplyLineTransform(
            GetNative(), matrix != nullptr ? matrix->GetNativeMatrix() : nullptr, order));
    }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipTranslateLineTransform(GetNative(), dx, dy, order));
    }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipScaleLineTransform(GetNative(), sx, sy, order));
    }
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
        return SetStatus(GdipRotateLineTransform(GetNative(), angle, order));
    }

private:
    explicit LinearGradientBrush(GpBrush* b) : Brush(b) {}
};

class PathGradientBrush : public Brush {
public:
    PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp) {
        GpPathGradient* b = nullptr;
        lastResult = GdipCreatePathGradient(points, count, wrapMode, &b);
        nativeBrush = b;
    }
    explicit PathGradientBrush(const GraphicsPath* path) {
        GpPathGradient* b = nullptr;
        lastResult =
            GdipCreatePathGradientFromPath(path != nullptr ? path->GetNativePath() : nullptr, &b);
        nativeBrush = b;
    }

    PathGradientBrush* Clone() const override {
        GpBrush* b = nullptr;
        if (SetStatus(GdipCloneBrush(nativeBrush, &b)) != Ok) {
            return nullptr;
        }
        return new PathGradientBrush(b);
    }
    GpPathGradient* GetNative() const { return static_cast<GpPathGradient*>(nativeBrush); }

    Status GetCenterColor(Color* color) const {
        ARGB argb = 0;
        const Status s = SetStatus(GdipGetPathGradientCenterColor(GetNative(), &argb));
        if (s == Ok && color != nullptr) {
            color->SetValue(argb);
        }
        return s;
    }
    Status SetCenterColor(const Color& color) {
        return SetStatus(GdipSetPathGradientCenterColor(GetNative(), color.GetValue()));
    }
    Status GetCenterPoint(PointF* point) const {
        return SetStatus(GdipGetPathGradientCenterPoint(GetNative(), point));
    }
    Status SetCenterPoint(const PointF& point) {
        return SetStatus(GdipSetPathGradientCenterPoint(GetNative(), &point));
    }
    INT GetPointCount() const {
        INT count = 0;
        SetStatus(GdipGetPathGradientPointCount(GetNative(), &count));
        return count;
    }
    INT GetSurroundColorCount() const {
        INT count = 0;
        SetStatus(GdipGetPathGradientSurroundColorCount(GetNative(), &count));
        return count;
    }
    Status SetSurroundColors(const Color* colors, INT* count) {
        if (colors == nullptr || count == nullptr || *count <= 0) {
            return SetStatus(InvalidParameter);
        }
        const std::vector<ARGB> argb = detail::argbOf(colors, *count);
        return SetStatus(
            GdipSetPathGradientSurroundColorsWithCount(GetNative(), argb.data(), count));
    }
    Status GetSurroundColors(Color* colors, INT* count) const {
        if (colors == nullptr || count == nullptr || *count <= 0) {
            return SetStatus(InvalidParameter);
        }
        std::vector<ARGB> argb(static_cast<size_t>(GetSurroundColorCount()));
        INT n = *count;
        const Status s =
            SetStatus(GdipGetPathGradientSurroundColorsWithCount(GetNative(), argb.data(), &n));
        if (s == Ok) {
            detail::storeColors(argb, colors);
            *count = n;
        }
        return s;
    }
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions,
                                  INT count) {
        if (presetColors == nullptr || count <= 0) {
            return SetStatus(InvalidParameter);
        }
        const std::vector<ARGB> argb = detail::argbOf(presetColors, count);
        return SetStatus(
            GdipSetPathGradientPresetBlend(GetNative(), argb.data(), blendPositions, count));
    }
    INT GetInterpolationColorCount() const {
        INT count = 0;
        SetStatus(GdipGetPathGradientPresetBlendCount(GetNative(), &count));
        return count;
    }
    Status GetInterpolationColors(Color* presetColors, REAL* blendPositions, INT count) const {
        if (presetColors == nullptr || count <= 0) {
            return SetStatus(InvalidParameter);
        }
        std::vector<ARGB> argb(static_cast<size_t>(GetInterpolationColorCount()));
        const Status s = SetStatus(
            GdipGetPathGradientPresetBlend(GetNative(), argb.data(), blendPositions, count));
        if (s == Ok) {
            detail::storeColors(argb, presetColors);
        }
        return s;
    }
    Status GetRectangle(RectF* rect) const {
        return SetStatus(GdipGetPathGradientRect(GetNative(), rect));
    }
    Status SetWrapMode(WrapMode wrapMode) {
        return SetStatus(GdipSetPathGradientWrapMode(GetNative(), wrapMode));
    }
    WrapMode GetWrapMode() const {
        WrapMode mode = WrapModeClamp;
        SetStatus(GdipGetPathGradientWrapMode(GetNative(), &mode));
        return mode;
    }

private:
    explicit PathGradientBrush(GpBrush* b) : Brush(b) {}
};

} // namespace Gdiplus
