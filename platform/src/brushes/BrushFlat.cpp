// Flat API of solid brushes and the brush calls common to every kind.

#include "brushes/GpBrush.h"
#include "core/Api.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {

using detail::apiCall;
using detail::BrushImpl;
using detail::SolidFillImpl;

extern "C" {

// The caller owns the new brush and gives it back through GdipDeleteBrush.
Status WINGDIPAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
    return apiCall([&] {
        if (brush == nullptr) {
            return InvalidParameter;
        }
        *brush = new SolidFillImpl(color);
        return Ok;
    });
}

Status WINGDIPAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
    return apiCall([&] {
        // The cast yields null both for a null brush and for an object that is not a
        // SolidFillImpl, so one test covers both.
        auto* solid = dynamic_cast<SolidFillImpl*>(brush);
        if (solid == nullptr) {
            return InvalidParameter;
        }
        // applySource reads the colour at each paint, so the change shows from the next paint on;
        // clones hold their own colour.
        solid->color = color;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
    return apiCall([&] {
        auto* solid = dynamic_cast<SolidFillImpl*>(brush);
        // Both pointers are checked before the write, so a failed call leaves *color untouched.
        if (solid == nullptr || color == nullptr) {
            return InvalidParameter;
        }
        *color = solid->color;
        return Ok;
    });
}

Status WINGDIPAPI GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush) {
    return apiCall([&] {
        BrushImpl* impl = BrushImpl::from(brush);
        // Past this check, release() hands ownership of the copy to the caller, and asGpBrush
        // converts it to the public base that the API deals in.
        if (impl == nullptr || cloneBrush == nullptr) {
            return InvalidParameter;
        }
        *cloneBrush = impl->clone().release()->asGpBrush();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeleteBrush(GpBrush* brush) {
    return apiCall([&] {
        BrushImpl* impl = BrushImpl::from(brush);
        if (impl == nullptr) {
            return InvalidParameter;
        }
        // Deleting through BrushImpl destroys the whole concrete brush because its destructor is
        // virtual.
        delete impl;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetBrushType(GpBrush* brush, BrushType* type) {
    return apiCall([&] {
        BrushImpl* impl = BrushImpl::from(brush);
        if (impl == nullptr || type == nullptr) {
            return InvalidParameter;
        }
        *type = impl->type();
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
