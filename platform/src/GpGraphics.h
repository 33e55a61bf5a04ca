#pragma once
// The object behind GpGraphics*: a drawing surface on a bitmap with GDI+'s
// state (world and page transform, modes, device-space clip) and its stack of
// saved states.
//
// Coordinate chain: world point p → GDI+ device point p·W·P (W world transform,
// P page unit × page scale) → Cairo device point + offset, where offset is 0.5
// for PixelOffsetMode None/Default/HighSpeed (GDI+ pixel centres sit at
// integers, Cairo's at half-integers) and 0 for Half/HighQuality.

#include "Affine.h"
#include "CairoPtr.h"
#include "Clip.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusGpTypes.h"

#include <memory>
#include <utility>
#include <vector>

namespace Gdiplus {
namespace detail {

class BitmapImpl;

struct GraphicsSettings {
    Affine world;
    Unit pageUnit = UnitDisplay;
    REAL pageScale = 1.0f;
    SmoothingMode smoothing = SmoothingModeNone;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    CompositingMode compositing = CompositingModeSourceOver;
    CompositingQuality compositingQuality = CompositingQualityDefault;
    UINT textContrast = 4;
    std::shared_ptr<const Clip> clip = Clip::infinite();
};

} // namespace detail

class GpGraphics {
public:
    // Precondition: target->drawSurface() is not NULL.
    explicit GpGraphics(detail::BitmapImpl& target);

    detail::BitmapImpl& target() { return *target_; }
    cairo_t* cr() { return cr_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    REAL dpiX() const { return dpiX_; }
    REAL dpiY() const { return dpiY_; }

    detail::GraphicsSettings state;

    GraphicsState save();
    void restore(GraphicsState id);

    // World → GDI+ device (W·P).
    detail::Affine worldToDevice() const;
    double pixelOffset() const;
    // World → Cairo device.
    detail::Affine worldToCairo() const;

    // Combines a region, taken through the current transform, into the clip.
    void setClip(const detail::RegionNode& region, CombineMode mode);
    // Makes cr's clip match state.clip (no work when it already does).
    void syncClip();

private:
    detail::BitmapImpl* target_;
    detail::CairoPtr cr_;
    int width_;
    int height_;
    REAL dpiX_;
    REAL dpiY_;
    std::vector<std::pair<GraphicsState, detail::GraphicsSettings>> saved_;
    GraphicsState nextState_ = 1;
    std::shared_ptr<const detail::Clip> installedClip_;
};

namespace detail {

// One drawing call's bracket on a Graphics: syncs the target in, installs the
// clip and the world → Cairo matrix with the smoothing and compositing modes,
// and on destruction composites through a mask clip, restores cr and syncs the
// target out. ready() is false when nothing can be drawn (singular or
// non-finite transform); the call then returns Ok having drawn nothing.
class DrawScope {
public:
    explicit DrawScope(GpGraphics& graphics);
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
    ~DrawScope();

    bool ready() const { return ready_; }
    cairo_t* cr() const { return cr_; }

private:
    GpGraphics& graphics_;
    cairo_t* cr_;
    bool ready_ = false;
    bool grouped_ = false;
};

struct SourceContext;
SourceContext sourceContext(const GpGraphics& graphics);

// Pixels per page unit for one axis; 0 for UnitWorld.
double unitScale(Unit unit, double dpi);

} // namespace detail
} // namespace Gdiplus
