#pragma once
// The object behind GpGraphics*: a drawing surface on a bitmap with GDI+'s
// state (world and page transform, modes, device-space clip) and its stack of
// saved states.
//
// Coordinate chain: world point p → GDI+ device point p·W·P·D (W world
// transform, P page unit × page scale, D the mapping of a device context, the
// identity on bitmaps) → Cairo device point + offset, where offset is 0.5 for
// PixelOffsetMode None/Default/HighSpeed (GDI+ pixel centres sit at integers,
// Cairo's at half-integers) and 0 for Half/HighQuality.
//
// On a printer page the Cairo device space is the printer's pixels (the page
// surface's device scale), so that GDI+'s output passes through the DC's
// logical-to-device mapping and every one-pixel decision (hairlines, clip
// pixels) is made in printer pixels.

#include "core/Affine.h"
#include "core/CairoPtr.h"
#include "graphics/Clip.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusGpTypes.h"
#include "platform/WinTypes.h"

#include <memory>
#include <utility>
#include <vector>

namespace Gdiplus {
namespace detail {

class BitmapImpl;

// A page of a device context as a Graphics target. The surface is the page's
// (one reference is taken); width and height are the printable area in device
// pixels; toDevice is the DC's logical-to-device mapping when the Graphics is
// made; dc is what GdipGetDC hands back.
struct DeviceSurface {
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
    REAL dpiX = 0.0f;
    REAL dpiY = 0.0f;
    Affine toDevice;
    HDC dc = nullptr;
};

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
    // A Graphics on a device context page. The drawing calls ask their target
    // bitmap only whether it is locked, whether it is opaque and to bracket a
    // draw; a page answers them through standIn, an opaque 1×1 bitmap that is
    // never locked and never drawn on.
    GpGraphics(std::unique_ptr<detail::BitmapImpl> standIn, const detail::DeviceSurface& page);
    ~GpGraphics();
    GpGraphics(const GpGraphics&) = delete;
    GpGraphics& operator=(const GpGraphics&) = delete;

    detail::BitmapImpl& target() { return *target_; }
    cairo_t* cr() { return cr_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    REAL dpiX() const { return dpiX_; }
    REAL dpiY() const { return dpiY_; }
    // The device context of a page Graphics; NULL on bitmaps.
    HDC dc() const { return dc_; }

    detail::GraphicsSettings state;
    // Dash pieces the strokes on this Graphics have emitted (they share one
    // budget, see dashPiecesPerPage).
    size_t dashPiecesDrawn = 0;

    GraphicsState save();
    void restore(GraphicsState id);

    // World → GDI+ device (W·P).
    detail::Affine worldToDevice() const;
    double pixelOffset() const;
    // World → Cairo device.
    detail::Affine worldToCairo() const;

    // Combines a region, taken through the current transform, into the clip.
    void setClip(const detail::RegionNode& region, CombineMode mode);
    // The same for a region kept by its owner: setting one region again under
    // the same transform reuses the device clip made last time (a clip kept
    // as a mask is not scan converted again for every drawing call).
    void setClip(const std::shared_ptr<const detail::RegionNode>& region, CombineMode mode);
    // Makes cr's clip match state.clip (no work when it already does).
    void syncClip();

private:
    std::unique_ptr<detail::BitmapImpl> ownedTarget_;
    detail::BitmapImpl* target_;
    detail::CairoPtr cr_;
    int width_;
    int height_;
    REAL dpiX_;
    REAL dpiY_;
    detail::Affine deviceMap_;
    HDC dc_ = nullptr;
    std::vector<std::pair<GraphicsState, detail::GraphicsSettings>> saved_;
    GraphicsState nextState_ = 1;
    std::shared_ptr<const detail::Clip> installedClip_;
    // The last region set by its owner, how it was taken and its clip.
    std::shared_ptr<const detail::RegionNode> lastRegion_;
    detail::Affine lastRegionToDevice_;
    double lastRegionOffset_ = 0.0;
    std::shared_ptr<const detail::Clip> lastRegionClip_;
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
