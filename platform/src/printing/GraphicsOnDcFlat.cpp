// GDI+ on a printer device context: a Graphics on the page in progress, whose
// output passes through the DC's mapping into printer pixels.

#include "core/Api.h"
#include "graphics/GpGraphics.h"
#include "imaging/GpBitmap.h"
#include "printing/PrinterDc.h"

#include "platform/GdiplusFlat.h"

#include <memory>

namespace Gdiplus {

using detail::apiCall;
using detail::printing::findDc;
using detail::printing::PrinterDc;

extern "C" {

// The result is cleared before the handle is looked up, so an error return after that point leaves
// NULL in *graphics.
Status WINGDIPAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
    return apiCall([&] {
        if (graphics == nullptr) {
            return InvalidParameter;
        }
        *graphics = nullptr;
        PrinterDc* dc = findDc(hdc);
        if (dc == nullptr) {
            return InvalidParameter;
        }
        // A known DC without a page surface is a matter of call order, hence WrongState rather
        // than InvalidParameter.
        cairo_surface_t* surface = dc->pageSurface();
        if (surface == nullptr) {
            return WrongState;
        }
        // GpGraphics is constructed from a bitmap as well as a device surface; this 1 x 1 bitmap
        // fills that argument, while the page's size and resolution travel in DeviceSurface.
        std::unique_ptr<detail::BitmapImpl> standIn;
        if (const Status s =
                detail::BitmapImpl::create(1, 1, 0, PixelFormat32bppRGB, nullptr, standIn);
            s != Ok) {
            return s;
        }
        const detail::printing::PageLayout layout = dc->layout();
        detail::DeviceSurface page;
        page.surface = surface;
        page.width = layout.printableWidth;
        page.height = layout.printableHeight;
        page.dpiX = static_cast<REAL>(layout.dpiX);
        page.dpiY = static_cast<REAL>(layout.dpiY);
        page.toDevice = dc->mapping().toDevice(layout.dpiX, layout.dpiY);
        page.dc = hdc;
        auto created = std::make_unique<GpGraphics>(std::move(standIn), page);
        // cairo reports a failed context through its status, so this is checked while unique_ptr
        // still owns the Graphics and can destroy it.
        if (cairo_status(created->cr()) != CAIRO_STATUS_SUCCESS) {
            return OutOfMemory;
        }
        *graphics = created.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetDC(GpGraphics* graphics, HDC* hdc) {
    return apiCall([&] {
        if (graphics == nullptr || hdc == nullptr) {
            return InvalidParameter;
        }
        *hdc = graphics->dc();
        // A Graphics that has no DC stores NULL in *hdc and answers NotImplemented.
        return *hdc != nullptr ? Ok : NotImplemented;
    });
}

Status WINGDIPAPI GdipReleaseDC(GpGraphics* graphics, HDC hdc) {
    return apiCall([&] {
        // Only the handle that GdipGetDC reports for this Graphics is accepted. That call merely
        // passed on the stored handle, so there is nothing to give back.
        if (graphics == nullptr || hdc == nullptr || hdc != graphics->dc()) {
            return InvalidParameter;
        }
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
