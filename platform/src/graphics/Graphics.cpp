// Graphics state, transforms, clip installation and the drawing bracket.

#include "graphics/GpGraphics.h"

#include "brushes/GpBrush.h"
#include "imaging/GpBitmap.h"

#include <algorithm>

namespace Gdiplus {

using detail::Affine;

// Turns the settings held in state into what the one cairo context needs: a world to Cairo matrix
// and a device-space clip. Setting a clip only replaces state.clip, and cr_ catches up when
// syncClip runs at the start of a draw. DrawScope brackets a draw in a strict order: beginDraw,
// syncClip, cairo_save, then the modes, undone in reverse by its destructor. The clip goes in
// before cairo_save, so it outlives the draw and installedClip_ keeps describing what cr_ holds.
GpGraphics::GpGraphics(detail::BitmapImpl& target)
    : target_(&target), cr_(cairo_create(target.drawSurface())), width_(target.width()),
      height_(target.height()), dpiX_(target.dpiX), dpiY_(target.dpiY) {}

// ownedTarget_ is declared before target_, so it is already filled when target_ takes its raw
// pointer.
GpGraphics::GpGraphics(std::unique_ptr<detail::BitmapImpl> standIn,
                       const detail::DeviceSurface& page)
    : ownedTarget_(std::move(standIn)), target_(ownedTarget_.get()),
      cr_(cairo_create(page.surface)), width_(page.width), height_(page.height), dpiX_(page.dpiX),
      dpiY_(page.dpiY), deviceMap_(page.toDevice), dc_(page.dc) {}

// Defined here because the header only forward-declares BitmapImpl, and deleting ownedTarget_
// needs the complete type.
GpGraphics::~GpGraphics() = default;

GraphicsState GpGraphics::save() {
    const GraphicsState id = nextState_++;
    saved_.emplace_back(id, state);
    return id;
}

// An unknown id changes nothing. With saves 1, 2 and 3, restore(2) brings back the state of save 2
// and drops 2 and 3, so only 1 can still be restored.
void GpGraphics::restore(GraphicsState id) {
    const auto it =
        std::find_if(saved_.begin(), saved_.end(), [id](const auto& e) { return e.first == id; });
    if (it == saved_.end()) {
        return;
    }
    // Copied before the erase, which destroys the entry.
    state = it->second;
    saved_.erase(it, saved_.end());
}

// At 96 dpi with UnitInch and page scale 2, sx is 96 × 2 = 192, so world x = 1 lands on device x =
// 192 under identity world and device maps.
Affine GpGraphics::worldToDevice() const {
    const double sx =
        detail::unitScale(state.pageUnit, dpiX_) * static_cast<double>(state.pageScale);
    const double sy =
        detail::unitScale(state.pageUnit, dpiY_) * static_cast<double>(state.pageScale);
    return state.world * Affine::scaling(sx, sy) * deviceMap_;
}

double GpGraphics::pixelOffset() const {
    const bool half =
        state.pixelOffset == PixelOffsetModeHalf || state.pixelOffset == PixelOffsetModeHighQuality;
    return half ? 0.0 : 0.5;
}

// The offset is applied last, so it stays half a device pixel at any scale: 192 becomes 192.5.
Affine GpGraphics::worldToCairo() const {
    const double o = pixelOffset();
    return worldToDevice() * Affine::translation(o, o);
}

void GpGraphics::setClip(const detail::RegionNode& region, CombineMode mode) {
    auto incoming =
        detail::Clip::fromRegion(region, worldToDevice(), pixelOffset(), width_, height_);
    state.clip = detail::Clip::combine(state.clip, incoming, mode, width_, height_);
}

void GpGraphics::setClip(const std::shared_ptr<const detail::RegionNode>& region,
                         CombineMode mode) {
    const Affine toDevice = worldToDevice();
    const double offset = pixelOffset();
    // Exact comparison is enough: a tiny difference, or a NaN, merely rebuilds the clip.
    const auto same = [](const Affine& a, const Affine& b) {
        return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 &&
               a.dx == b.dx && a.dy == b.dy;
    };
    if (region != lastRegion_ || !same(toDevice, lastRegionToDevice_) ||
        offset != lastRegionOffset_) {
        lastRegionClip_ = detail::Clip::fromRegion(*region, toDevice, offset, width_, height_);
        // Holding the node keeps its address from being reused, so equal pointers do mean the same
        // node.
        lastRegion_ = region;
        lastRegionToDevice_ = toDevice;
        lastRegionOffset_ = offset;
    }
    state.clip = detail::Clip::combine(state.clip, lastRegionClip_, mode, width_, height_);
}

void GpGraphics::syncClip() {
    if (installedClip_ == state.clip) {
        return;
    }
    // A null installedClip_ forces the first install, so a page gets its limit even under an
    // infinite clip.
    if (installedClip_ == nullptr || !installedClip_->installsAs(*state.clip)) {
        state.clip->install(cr_.get());
        if (dc_ != nullptr) {
            // A printer page's surface is the whole sheet, but the device is
            // its printable area, as on the DC: nothing reaches the margins,
            // and a page's bounding box is never more than that area.
            cairo_matrix_t matrix;
            cairo_get_matrix(cr_.get(), &matrix);
            // The limit is in device units, so the current matrix is set aside; cairo_clip then
            // intersects with the clip just installed.
            cairo_identity_matrix(cr_.get());
            cairo_new_path(cr_.get());
            cairo_rectangle(cr_.get(), 0.0, 0.0, width_, height_);
            cairo_clip(cr_.get());
            cairo_set_matrix(cr_.get(), &matrix);
        }
    }
    installedClip_ = state.clip;
}

namespace detail {

SourceContext sourceContext(const GpGraphics& graphics) {
    SourceContext c;
    c.interpolation = graphics.state.interpolation;
    c.pixelOffset = graphics.pixelOffset();
    return c;
}

// At 96 dpi a point is 96 / 72 = 1.33 pixels. UnitWorld's 0 would make the transform singular.
double unitScale(Unit unit, double dpi) {
    switch (unit) {
    case UnitWorld:
        return 0.0;
    case UnitDisplay:
    case UnitPixel:
        return 1.0;
    case UnitPoint:
        return dpi / 72.0;
    case UnitInch:
        return dpi;
    case UnitDocument:
        return dpi / 300.0;
    case UnitMillimeter:
        return dpi / 25.4;
    }
    return 1.0;
}

DrawScope::DrawScope(GpGraphics& graphics) : graphics_(graphics), cr_(graphics.cr()) {
    const Affine toCairo = graphics.worldToCairo();
    // Under an empty clip nothing can change; Cairo would still set up each
    // drawing (a group for a mask clip, the source's sampling) to paint nothing.
    if (!toCairo.isInvertible() || graphics.state.clip->isEmpty()) {
        // ready_ is still false, so the destructor has nothing to undo.
        return;
    }
    graphics.target().beginDraw();
    graphics.syncClip();
    cairo_save(cr_);
    if (graphics.state.clip->kind() == Clip::Kind::Mask) {
        cairo_push_group(cr_);
        grouped_ = true;
    }
    const cairo_matrix_t m = toCairo.toCairo();
    cairo_set_matrix(cr_, &m);
    const SmoothingMode s = graphics.state.smoothing;
    const bool smooth = s == SmoothingModeAntiAlias || s == SmoothingModeHighQuality ||
                        s == SmoothingModeAntiAlias8x8;
    cairo_set_antialias(cr_, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr_, graphics.state.compositing == CompositingModeSourceCopy
                                ? CAIRO_OPERATOR_SOURCE
                                : CAIRO_OPERATOR_OVER);
    ready_ = true;
}

DrawScope::~DrawScope() {
    if (!ready_) {
        return;
    }
    // cairo_save does not cover the path, so a leftover one would leak into the next draw.
    cairo_new_path(cr_);
    if (grouped_) {
        cairo_pop_group_to_source(cr_);
        cairo_identity_matrix(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        // Reads state.clip again, so the clip must not change while the scope lives.
        cairo_mask_surface(cr_, graphics_.state.clip->mask(), 0.0, 0.0);
    }
    cairo_restore(cr_);
    graphics_.target().endDraw();
}

} // namespace detail
} // namespace Gdiplus
