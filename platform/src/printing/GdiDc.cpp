// GDI32 for printer device contexts: creation and reset, spooler documents and
// pages, device capabilities and the mapping. Every function validates its HDC
// against the live DCs first.

#include "printing/LastError.h"
#include "printing/PrinterDc.h"
#include "text/Utf16.h"

#include "platform/WinBase.h"
#include "platform/WinGdi.h"

using Gdiplus::detail::printing::fail;
using Gdiplus::detail::printing::findDc;
using Gdiplus::detail::printing::PrinterDc;

namespace {

// Looks the handle up and runs call on the live PrinterDc; for an unknown handle call never runs
// and the result is fail's, with ERROR_INVALID_HANDLE. T is deduced from failed alone, which is
// why callers pass HDC{nullptr} and not a bare nullptr.
template <class T, class Call> T withDc(HDC hdc, T failed, Call&& call) {
    PrinterDc* dc = findDc(hdc);
    if (dc == nullptr) {
        return fail(ERROR_INVALID_HANDLE, failed);
    }
    return call(*dc);
}

// Callers may pass null when they don't want the previous extent.
void store(LPSIZE out, SIZE value) {
    if (out != nullptr) {
        *out = value;
    }
}

} // namespace

extern "C" {

// Only the device name selects the printer; the driver and port arguments are ignored. The
// DEVMODEW goes to the new PrinterDc, whose ownership passes to addDc.
HDC WINAPI CreateDCW(LPCWSTR, LPCWSTR device, LPCWSTR, const DEVMODEW* dm) {
    DWORD error = ERROR_SUCCESS;
    std::optional<Gdiplus::detail::printing::PrinterModel> model =
        Gdiplus::detail::printing::loadPrinterModel(Gdiplus::detail::utf8FromUtf16(device), error);
    if (!model) {
        return fail(error, HDC{nullptr});
    }
    return Gdiplus::detail::printing::addDc(std::make_unique<PrinterDc>(std::move(*model), dm));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    if (!Gdiplus::detail::printing::removeDc(hdc)) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    return TRUE;
}

HDC WINAPI ResetDCW(HDC hdc, const DEVMODEW* dm) {
    return withDc(hdc, HDC{nullptr}, [&](PrinterDc& dc) {
        // The handle has been checked by now, so a bad handle together with a null dm reports
        // ERROR_INVALID_HANDLE.
        return dm == nullptr ? fail(ERROR_INVALID_PARAMETER, HDC{nullptr}) : dc.reset(*dm);
    });
}

int WINAPI StartDocW(HDC hdc, const DOCINFOW* info) {
    return withDc(hdc, SP_ERROR, [&](PrinterDc& dc) {
        return info == nullptr ? fail(ERROR_INVALID_PARAMETER, SP_ERROR) : dc.startDoc(*info);
    });
}

int WINAPI EndDoc(HDC hdc) {
    return withDc(hdc, SP_ERROR, [](PrinterDc& dc) { return dc.endDoc(); });
}

int WINAPI AbortDoc(HDC hdc) {
    return withDc(hdc, SP_ERROR, [](PrinterDc& dc) { return dc.abortDoc(); });
}

int WINAPI StartPage(HDC hdc) {
    return withDc(hdc, SP_ERROR, [](PrinterDc& dc) { return dc.startPage(); });
}

int WINAPI EndPage(HDC hdc) {
    return withDc(hdc, SP_ERROR, [](PrinterDc& dc) { return dc.endPage(); });
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    return withDc(hdc, 0, [&](PrinterDc& dc) { return dc.deviceCaps(index); });
}

int WINAPI SetMapMode(HDC hdc, int mode) {
    return withDc(hdc, 0, [&](PrinterDc& dc) {
        const int previous = dc.mapping().setMode(mode, dc.layout().dpiX, dc.layout().dpiY);
        // Valid modes start at MM_TEXT, which is 1, so 0 from setMode can only mean a rejected
        // mode, with the mapping left as it was.
        return previous != 0 ? previous : fail(ERROR_INVALID_PARAMETER, 0);
    });
}

int WINAPI GetMapMode(HDC hdc) {
    return withDc(hdc, 0, [](PrinterDc& dc) { return dc.mapping().mode(); });
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return withDc(hdc, FALSE, [&](PrinterDc& dc) {
        // Must come before setWindowExt, which overwrites the extent. The old value is therefore
        // stored even when the call then fails on a zero extent.
        store(previous, dc.mapping().windowExt());
        // In the fixed modes this returns TRUE and changes nothing, even for zero extents. In
        // MM_ISOTROPIC it may also shrink the viewport extent.
        return dc.mapping().setWindowExt(x, y, dc.layout().dpiX, dc.layout().dpiY)
                   ? TRUE
                   : fail(ERROR_INVALID_PARAMETER, FALSE);
    });
}

BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return withDc(hdc, FALSE, [&](PrinterDc& dc) {
        store(previous, dc.mapping().viewportExt());
        // In MM_ISOTROPIC the extent kept can be smaller than the one asked for: with a 1×1 window
        // at 600×600 dpi, 600×300 becomes 300×300. A later window change starts from that shrunk
        // value, so set the window extent first.
        return dc.mapping().setViewportExt(x, y, dc.layout().dpiX, dc.layout().dpiY)
                   ? TRUE
                   : fail(ERROR_INVALID_PARAMETER, FALSE);
    });
}

BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size) {
    return withDc(hdc, FALSE, [&](PrinterDc& dc) {
        if (size == nullptr) {
            return fail(ERROR_INVALID_PARAMETER, FALSE);
        }
        *size = dc.mapping().windowExt();
        return TRUE;
    });
}

BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size) {
    return withDc(hdc, FALSE, [&](PrinterDc& dc) {
        if (size == nullptr) {
            return fail(ERROR_INVALID_PARAMETER, FALSE);
        }
        *size = dc.mapping().viewportExt();
        return TRUE;
    });
}

} // extern "C"
