#pragma once
// The device context of a named printer with the printer's DEVMODEW: opened
// once per printer output context, shared by its copies, its DEVMODEW rewritten
// at every page (PrintHelpers::SetPageSize). Internal to the library.

#include "Core/Object.h"
#include "Core/SmartPtr.h"
#include "platform/Windows.h"

namespace Drawing::GDIPLUS {

// Owns one device context handle.
class DeviceContext : public Core::Object {
public:
    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    // Deletes the handle (DeleteDC) if there is one.
    ~DeviceContext() override;

    // Exception 36001 when there is no handle.
    HDC getHDC();

protected:
    HDC hdc = nullptr;
};

class PrinterDeviceContext : public DeviceContext {
public:
    // A new device context opened on the printer; exception 36004 (with the
    // system's last error text) when it cannot be created.
    static Core::SmartPtr<PrinterDeviceContext> create(const WCHAR* printerName);
    // Frees the DEVMODEW before the base deletes the handle.
    ~PrinterDeviceContext() override;

    void open(const WCHAR* printerName);
    // The printer's settings, changed in place by the caller; null when the
    // driver's settings were unavailable (the DC then has the defaults).
    DEVMODEW* getDevMode() { return devMode; }

private:
    PrinterDeviceContext() = default;

    DEVMODEW* devMode = nullptr; // malloc'd, in the size the driver asks for
};

// The printer's settings from the C heap, owned by the caller, or null. Traces
// the open and, when traces are on, what the driver says about itself. The
// printer handle is closed before returning.
DEVMODEW* openPrinterDevMode(HWND window, const WCHAR* printerName);

} // namespace Drawing::GDIPLUS
