// Flat API of Graphics: creation, modes, state stack, transforms and clip.

#include "core/FlatAccess.h"
#include "geometry/GpMatrix.h"
#include "geometry/GpPath.h"
#include "geometry/GpRegion.h"
#include "geometry/TransformCalls.h"
#include "graphics/GpGraphics.h"
#include "imaging/GpBitmap.h"
#include "platform/GdiplusFlat.h"

#include <memory>

namespace Gdiplus {

using detail::Affine;
using detail::allFinite;
using detail::apiCall;
using detail::assign;
using detail::BitmapImpl;
using detail::getTransform;
using detail::multiplyTransform;
using detail::RegionNode;
using detail::resetTransform;
using detail::rotateTransform;
using detail::scaleTransform;
using detail::setTransform;
using detail::store;
using detail::translateTransform;
using detail::within;

namespace {

// Exposes a Graphics as flat calls that check their arguments, then read or change its state and
// report a Status; nothing is drawn here. Plain settings go through setSetting and getSetting,
// transforms act on state.world, and clip calls go through setClip or replace state.clip. The
// cairo context is not updated by these calls: a new setting shows at the next draw. The order of
// calls matters for clips, which are taken through the transform in force when they are set and do
// not move when it changes later. Save and restore cover the settings, the world transform and the
// clip together.
bool validCombine(CombineMode mode) {
    return mode >= CombineModeReplace && mode <= CombineModeComplement;
}

// Lets the bodies below work on a reference and return a Status.
template <class Body> Status withGraphics(GpGraphics* graphics, Body&& body) {
    return detail::withObject<GpGraphics>(graphics, body);
}

// Shared body of the Set*/Get* pairs of plain graphics settings.
template <class T, class Valid>
Status setSetting(GpGraphics* g, T detail::GraphicsSettings::*field, T value, Valid valid) {
    // The member pointer picks the setting: with &GraphicsSettings::pageScale, o.state.*field is
    // this Graphics' pageScale. T is deduced from both field and value, so their types must match
    // exactly.
    return withGraphics(g, [&](GpGraphics& o) { return assign(o.state.*field, value, valid); });
}

template <class T> Status getSetting(GpGraphics* g, T detail::GraphicsSettings::*field, T* out) {
    return withGraphics(g, [&](GpGraphics& o) { return store(out, o.state.*field); });
}

} // namespace

extern "C" {

// The new Graphics points at the bitmap without owning it, so the bitmap must outlive it. The
// caller releases the result with GdipDeleteGraphics.
Status WINGDIPAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
    return apiCall([&] {
        if (image == nullptr || graphics == nullptr) {
            return InvalidParameter;
        }
        *graphics = nullptr;
        BitmapImpl* bitmap = BitmapImpl::from(image);
        // Also meets the constructor's precondition, which passes this surface to cairo_create.
        if (bitmap->drawSurface() == nullptr) {
            // Indexed formats: no drawing surface, as GDI+ callers expect.
            return OutOfMemory;
        }
        // Held by a unique_ptr so that the error return below frees it.
        auto created = std::make_unique<GpGraphics>(*bitmap);
        // cairo_create reports failure through the context's status, not by returning null.
        if (cairo_status(created->cr()) != CAIRO_STATUS_SUCCESS) {
            return OutOfMemory;
        }
        *graphics = created.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics) {
    return apiCall([&] {
        if (graphics == nullptr) {
            return InvalidParameter;
        }
        // Saved states go with it, as do its references to clips.
        delete graphics;
        return Ok;
    });
}

// Only the pointer is checked and the second argument is ignored: each drawing bracket already
// ends with the target's endDraw.
Status WINGDIPAPI GdipFlush(GpGraphics* graphics, INT) {
    return apiCall([&] { return graphics == nullptr ? InvalidParameter : Ok; });
}

// UnitWorld is refused because unitScale gives 0 for it, which would make the world to device
// transform singular.
Status WINGDIPAPI GdipSetPageUnit(GpGraphics* graphics, Unit unit) {
    return setSetting(graphics, &detail::GraphicsSettings::pageUnit, unit,
                      [](Unit u) { return u > UnitWorld && u <= UnitMillimeter; });
}
Status WINGDIPAPI GdipGetPageUnit(GpGraphics* graphics, Unit* unit) {
    return getSetting(graphics, &detail::GraphicsSettings::pageUnit, unit);
}
// The scale multiplies both axes, so zero would collapse the drawing; NaN and infinity are refused
// too.
Status WINGDIPAPI GdipSetPageScale(GpGraphics* graphics, REAL scale) {
    return setSetting(graphics, &detail::GraphicsSettings::pageScale, scale,
                      [](REAL s) { return std::isfinite(s) && s > 0.0f; });
}
Status WINGDIPAPI GdipGetPageScale(GpGraphics* graphics, REAL* scale) {
    return getSetting(graphics, &detail::GraphicsSettings::pageScale, scale);
}
// DrawScope reads the mode at each draw: the two antialias modes and HighQuality smooth the edges,
// the rest leave them aliased.
Status WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
    return setSetting(graphics, &detail::GraphicsSettings::smoothing, mode,
                      within(SmoothingModeDefault, SmoothingModeAntiAlias8x8));
}
Status WINGDIPAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
    return getSetting(graphics, &detail::GraphicsSettings::smoothing, mode);
}
Status WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode) {
    return setSetting(graphics, &detail::GraphicsSettings::textHint, mode,
                      within(TextRenderingHintSystemDefault, TextRenderingHintClearTypeGridFit));
}
Status WINGDIPAPI GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode) {
    return getSetting(graphics, &detail::GraphicsSettings::textHint, mode);
}
// Later draws and hit tests shift by half a device pixel when the offset changes between 0.5 and
// 0. A clip already set stays where it is, since its offset was applied when it was made.
Status WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
    return setSetting(graphics, &detail::GraphicsSettings::pixelOffset, mode,
                      within(PixelOffsetModeDefault, PixelOffsetModeHalf));
}
Status WINGDIPAPI GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode) {
    return getSetting(graphics, &detail::GraphicsSettings::pixelOffset, mode);
}
Status WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
    // Default, LowQuality and HighQuality are aliases that GDI+ stores resolved.
    InterpolationMode resolved = mode;
    // After setting HighQuality, the getter therefore returns HighQualityBicubic. A value outside
    // the enum passes through unchanged and is left to the range test below.
    if (mode == InterpolationModeDefault || mode == InterpolationModeLowQuality) {
        resolved = InterpolationModeBilinear;
    } else if (mode == InterpolationModeHighQuality) {
        resolved = InterpolationModeHighQualityBicubic;
    }
    return setSetting(graphics, &detail::GraphicsSettings::interpolation, resolved,
                      within(InterpolationModeBilinear, InterpolationModeHighQualityBicubic));
}
Status WINGDIPAPI GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode) {
    return getSetting(graphics, &detail::GraphicsSettings::interpolation, mode);
}
// SourceCopy makes DrawScope use Cairo's SOURCE operator, so drawn pixels replace the old ones,
// alpha included, instead of blending.
Status WINGDIPAPI GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode) {
    return setSetting(graphics, &detail::GraphicsSettings::compositing, mode,
                      [](CompositingMode m) {
                          return m == CompositingModeSourceOver || m == CompositingModeSourceCopy;
                      });
}
Status WINGDIPAPI GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode) {
    return getSetting(graphics, &detail::GraphicsSettings::compositing, mode);
}
Status WINGDIPAPI GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality) {
    return setSetting(graphics, &detail::GraphicsSettings::compositingQuality, quality,
                      within(CompositingQualityDefault, CompositingQualityAssumeLinear));
}
Status WINGDIPAPI GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* quality) {
    return getSetting(graphics, &detail::GraphicsSettings::compositingQuality, quality);
}
// UINT has no negative values, so the upper limit alone gives the range 0 to 12.
Status WINGDIPAPI GdipSetTextContrast(GpGraphics* graphics, UINT contrast) {
    return setSetting(graphics, &detail::GraphicsSettings::textContrast, contrast,
                      [](UINT c) { return c <= 12; });
}
Status WINGDIPAPI GdipGetTextContrast(GpGraphics* graphics, UINT* contrast) {
    return getSetting(graphics, &detail::GraphicsSettings::textContrast, contrast);
}

// The resolution is taken from the target when the Graphics is made; page unit and scale do not
// alter it.
Status WINGDIPAPI GdipGetDpiX(GpGraphics* graphics, REAL* dpi) {
    return withGraphics(graphics, [&](GpGraphics& g) { return store(dpi, g.dpiX()); });
}

Status WINGDIPAPI GdipGetDpiY(GpGraphics* graphics, REAL* dpi) {
    return withGraphics(graphics, [&](GpGraphics& g) { return store(dpi, g.dpiY()); });
}

Status WINGDIPAPI GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
    return apiCall([&] {
        // Both pointers are tested before save, so a refused call leaves no entry on the stack.
        if (graphics == nullptr || state == nullptr) {
            return InvalidParameter;
        }
        *state = graphics->save();
        return Ok;
    });
}

// An id that is unknown, or already used up by an earlier restore, still returns Ok and leaves the
// state alone.
Status WINGDIPAPI GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
    return apiCall([&] {
        if (graphics == nullptr) {
            return InvalidParameter;
        }
        graphics->restore(state);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                                  CombineMode mode) {
    return apiCall([&] {
        if (graphics == nullptr || !validCombine(mode) || !allFinite(x, y, width, height)) {
            return InvalidParameter;
        }
        // The node is a temporary that lives until the end of this statement. Dereferencing it
        // selects the setClip overload that keeps no reference to it.
        graphics->setClip(*RegionNode::rectangle(RectF(x, y, width, height)), mode);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                                   CombineMode mode) {
    return GdipSetClipRect(graphics, static_cast<REAL>(x), static_cast<REAL>(y),
                           static_cast<REAL>(width), static_cast<REAL>(height), mode);
}

Status WINGDIPAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
    return apiCall([&] {
        if (graphics == nullptr || region == nullptr || !validCombine(mode)) {
            return InvalidParameter;
        }
        // Passing the shared pointer, not the node, selects the overload that remembers the last
        // device clip. Setting the same region again under an unchanged transform and pixel offset
        // then skips rebuilding it; only the combine is repeated.
        graphics->setClip(region->root, mode);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
    return apiCall([&] {
        if (graphics == nullptr || path == nullptr || !validCombine(mode)) {
            return InvalidParameter;
        }
        // The outline is converted to device space during the call, so editing the path afterwards
        // does not alter the clip.
        graphics->setClip(*RegionNode::outline(path->data), mode);
        return Ok;
    });
}

Status WINGDIPAPI GdipResetClip(GpGraphics* graphics) {
    return apiCall([&] {
        if (graphics == nullptr) {
            return InvalidParameter;
        }
        // Only the current pointer is replaced. Saved states hold their own references, so a later
        // restore can bring the old clip back.
        graphics->state.clip = detail::Clip::infinite();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetClipBounds(GpGraphics* graphics, RectF* rect) {
    return apiCall([&] {
        if (graphics == nullptr || rect == nullptr) {
            return InvalidParameter;
        }
        // The bounds are in GDI+ device coordinates, so they go back through worldToDevice,
        // without the pixel offset that worldToCairo adds. At page scale 2, a device range of 0 to
        // 200 comes back as 0 to 100. Under a rotation the result is the box around the turned
        // rectangle, so it can be larger than the clip. A singular transform gives an empty
        // rectangle.
        const RectF device = graphics->state.clip->deviceBounds();
        const Affine toDevice = graphics->worldToDevice();
        *rect = toDevice.isInvertible() ? toDevice.inverse().applyBounds(device) : RectF();
        return Ok;
    });
}

Status WINGDIPAPI GdipIsClipEmpty(GpGraphics* graphics, BOOL* result) {
    return apiCall([&] {
        if (graphics == nullptr || result == nullptr) {
            return InvalidParameter;
        }
        *result = graphics->state.clip->isEmpty() ? TRUE : FALSE;
        return Ok;
    });
}

// A point outside the target's pixels is reported as not visible, even under an infinite clip.
Status WINGDIPAPI GdipIsVisiblePoint(GpGraphics* graphics, REAL x, REAL y, BOOL* result) {
    return apiCall([&] {
        if (graphics == nullptr || result == nullptr || !allFinite(x, y)) {
            return InvalidParameter;
        }
        double cx = x, cy = y;
        // The Cairo position is used because its floor is the pixel index. With no transform and
        // offset 0.5, x = 9.6 becomes 10.1 and hits pixel 10; with offset 0 it hits pixel 9.
        graphics->worldToCairo().apply(cx, cy);
        *result = FALSE;
        // Finite input can still overflow in the transform, and converting such a value to int is
        // undefined.
        if (std::isfinite(cx) && std::isfinite(cy)) {
            // Floor, not a cast: -0.3 becomes -1 and is rejected, while a cast would turn it into
            // pixel 0.
            const double px = std::floor(cx), py = std::floor(cy);
            // The range is tested in double, before the casts, so that large values cannot
            // overflow an int.
            if (px >= 0.0 && py >= 0.0 && px < graphics->width() && py < graphics->height()) {
                *result =
                    graphics->state.clip->containsPixel(static_cast<int>(px), static_cast<int>(py))
                        ? TRUE
                        : FALSE;
            }
        }
        return Ok;
    });
}

Status WINGDIPAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
    return withGraphics(graphics, [&](GpGraphics& g) {
        // The test asks for finite elements, not for an invertible matrix. Under a singular world
        // transform, fills return Ok without drawing and GdipGetClipBounds gives an empty
        // rectangle.
        return setTransform(g.state.world, matrix, &Affine::isFinite);
    });
}

Status WINGDIPAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
    return withGraphics(graphics,
                        [&](GpGraphics& g) { return getTransform(g.state.world, matrix); });
}

// Page unit and page scale are kept, so world units need not equal pixels afterwards.
Status WINGDIPAPI GdipResetWorldTransform(GpGraphics* graphics) {
    return withGraphics(graphics, [&](GpGraphics& g) { return resetTransform(g.state.world); });
}

Status WINGDIPAPI GdipMultiplyWorldTransform(GpGraphics* graphics, GDIPCONST GpMatrix* matrix,
                                             MatrixOrder order) {
    return withGraphics(graphics, [&](GpGraphics& g) {
        // The world transform takes finite matrices only.
        if (matrix != nullptr && !matrix->m.isFinite()) {
            return InvalidParameter;
        }
        return multiplyTransform(g.state.world, matrix, order);
    });
}

// Like the scale and rotate calls below, this changes state.world alone, so a clip set earlier
// keeps its place on the device.
Status WINGDIPAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy,
                                              MatrixOrder order) {
    return withGraphics(
        graphics, [&](GpGraphics& g) { return translateTransform(g.state.world, dx, dy, order); });
}

Status WINGDIPAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy,
                                          MatrixOrder order) {
    return withGraphics(
        graphics, [&](GpGraphics& g) { return scaleTransform(g.state.world, sx, sy, order); });
}

// After a rotation, a rectangle set as clip is no longer aligned with the pixel axes, unless the
// angle is a multiple of 90 degrees.
Status WINGDIPAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order) {
    return withGraphics(
        graphics, [&](GpGraphics& g) { return rotateTransform(g.state.world, angle, order); });
}

} // extern "C"

} // namespace Gdiplus
