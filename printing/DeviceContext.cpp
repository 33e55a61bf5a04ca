/*
 * Opens a device context on a named printer together with the DEVMODEW that holds the printer's
 * settings, and releases both when the object dies. Creation first asks the driver for its
 * settings, then makes the handle from them and prepares it for drawing. Missing settings are
 * tolerated, while a missing handle raises an exception. Along the way the printer's name and
 * driver details go to the trace log.
 */
#include "printing/DeviceContext.h"

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Messages.h"
#include "Core/StringFormatStream.h"
#include "Core/VariantArray.h"
#include "printing/GdiPlusHelpers.h"

#include <cstdlib>
#include <vector>

namespace Drawing::GDIPLUS {
namespace {

constexpr const char* kSourceUnit = "DeviceContext";
constexpr int kMissingHandleLine = 29;
constexpr int kNotCreatedLine = 159;

void traceWithName(const char* pattern, const WCHAR* name) {
    // Formatting is skipped when traces are off. A null name is traced as an empty string.
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text(pattern);
        text << Core::String(name != nullptr ? name : u"");
        Core::Log::trace(text.getString());
    }
}

void traceDriverInformation(HANDLE printer, const WCHAR* name) {
    Core::Log::trace("Displaying printer driver information:");
    traceWithName("Using printer '{0}'", name);
    DWORD needed = 0;
    // With no buffer this call can only fail, but it stores the byte count required in needed.
    GetPrinterDriverW(printer, nullptr, 6, nullptr, 0, &needed);
    // Whole records, so that the buffer is aligned for one.
    std::vector<DRIVER_INFO_6W> records(needed / sizeof(DRIVER_INFO_6W) + 1);
    // The size passed is that of the whole vector, which is at least one record even if needed
    // stayed 0. The strings info points to lie in this same buffer, so records must outlive their
    // use.
    const auto bytes = static_cast<DWORD>(records.size() * sizeof(DRIVER_INFO_6W));
    if (GetPrinterDriverW(printer, nullptr, 6, reinterpret_cast<BYTE*>(records.data()), bytes,
                          &needed) != FALSE) {
        const DRIVER_INFO_6W& info = records[0];
        traceWithName("Printer driver name: '{0}'", info.pName);
        traceWithName("Printer manufacturer name '{0}'", info.pszMfgName);
        traceWithName("Printer hardware ID '{0}'", info.pszHardwareID);
    } else {
        traceWithName("Could not get printer driver information for printer '{0}'", name);
    }
}

} // namespace

DeviceContext::~DeviceContext() {
    if (hdc != nullptr) {
        DeleteDC(hdc);
    }
}

HDC DeviceContext::getHDC() {
    if (hdc == nullptr) {
        Core::raise(Core::Exception(Core::Messages::PrinterDeviceContextMissing), kSourceUnit,
                    kMissingHandleLine);
    }
    return hdc;
}

PrinterDeviceContext::~PrinterDeviceContext() {
    std::free(devMode);
    devMode = nullptr;
}

Core::SmartPtr<PrinterDeviceContext> PrinterDeviceContext::create(const WCHAR* printerName) {
    // The smart pointer owns the object before open runs, so an exception from open still frees
    // the DEVMODEW already stored.
    Core::SmartPtr<PrinterDeviceContext> context(new PrinterDeviceContext());
    context->open(printerName);
    return context;
}

void PrinterDeviceContext::open(const WCHAR* printerName) {
    // Must come before CreateDCW, which takes the settings as its last argument; null there
    // selects the driver's defaults.
    devMode = openPrinterDevMode(nullptr, printerName);
    hdc = CreateDCW(nullptr, printerName, nullptr, devMode);
    if (hdc == nullptr) {
        Core::raise(
            Core::Exception(Core::Messages::PrinterDeviceContextNotCreated,
                            Core::VariantArray().add(Core::Exception::getLastSystemError())),
            kSourceUnit, kNotCreatedLine);
    }
    GdiHelpers::InitializeDeviceContext(hdc);
}

DEVMODEW* openPrinterDevMode(HWND window, const WCHAR* printerName) {
    HANDLE printer = nullptr;
    if (OpenPrinterW(printerName, &printer, nullptr) == FALSE) {
        traceWithName("Opening printer '{0}' failed", printerName);
        return nullptr;
    }
    traceWithName("Opening printer '{0}' succeeded", printerName);
    // Tested here as well, so that the driver is not queried when nothing would be logged.
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        traceDriverInformation(printer, printerName);
    }
    // Mode 0 asks only for the size, which includes the driver's private data after the public
    // DEVMODEW fields. An error gives a negative size, and then no buffer is allocated.
    const LONG size = DocumentPropertiesW(window, printer, printerName, nullptr, nullptr, 0);
    auto* buffer =
        size > 0 ? static_cast<DEVMODEW*>(std::malloc(static_cast<std::size_t>(size))) : nullptr;
    if (buffer != nullptr &&
        DocumentPropertiesW(window, printer, printerName, buffer, nullptr, DM_OUT_BUFFER) == IDOK) {
        ClosePrinter(printer);
        return buffer;
    }
    // Reached with a null buffer or one the driver did not fill; free accepts null, so both cases
    // share this path.
    std::free(buffer);
    ClosePrinter(printer);
    return nullptr;
}

} // namespace Drawing::GDIPLUS
