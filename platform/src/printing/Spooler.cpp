// WINSPOOL on CUPS: printer handles, the printer's DEVMODEW, driver
// information and device capabilities. A printer handle holds the queue's
// model as it was read when the handle was opened.

#include "printing/HandleTable.h"
#include "printing/LastError.h"
#include "printing/PageSettings.h"
#include "printing/PrinterModel.h"
#include "text/Utf16.h"

#include "platform/WinBase.h"
#include "platform/WinSpool.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Gdiplus::detail::printing {
namespace {

// Later changes to the queue show only in a newly opened handle, whereas DeviceCapabilitiesW reads
// the queue again on each call.
struct PrinterHandle {
    PrinterModel model;
};

HandleTable<HANDLE, PrinterHandle>& printers() {
    static HandleTable<HANDLE, PrinterHandle> table;
    return table;
}

// MFG and MDL of the device id joined, blanks as '_' (the form of a Plug and
// Play hardware id); the manufacturer and model of the PPD without one.
std::string hardwareId(const PrinterModel& model) {
    // "MFG:Abc;MDL:X 1" gives "AbcX 1" and then "AbcX_1". One of the two values is enough to keep
    // the fallback from being used.
    std::string id = deviceIdField(model.deviceId, "MFG", "MANUFACTURER") +
                     deviceIdField(model.deviceId, "MDL", "MODEL");
    if (id.empty()) {
        id = model.makeAndModel;
    }
    std::replace(id.begin(), id.end(), ' ', '_');
    return id;
}

// Packs DRIVER_INFO_6W and its strings into one caller buffer.
class DriverInfoWriter {
public:
    // Each string is NUL-terminated; multi-strings get a second NUL.
    void add(LPWSTR DRIVER_INFO_6W::*member, const std::string& utf8, bool multi = false) {
        // An empty string still takes one NUL and an empty multi-string two, so the record's
        // pointer leads to a valid empty value instead of being null.
        std::u16string text = utf16FromUtf8(utf8);
        text.push_back(0);
        if (multi) {
            text.push_back(0);
        }
        strings_.push_back({member, std::move(text)});
    }

    // The bytes write() fills: the record followed by the strings without gaps. "CUPS" adds five
    // characters, its NUL included. Both methods must keep to the same layout, or the size told to
    // the caller would be wrong.
    DWORD size() const {
        std::size_t total = sizeof(DRIVER_INFO_6W);
        for (const auto& s : strings_) {
            total += s.text.size() * sizeof(WCHAR);
        }
        return static_cast<DWORD>(total);
    }

    // Needs a buffer of at least size() bytes. The strings go behind the space for the record, in
    // the order they were added. The record is built in a local variable and copied in last, when
    // its pointers are known, which also avoids writing its fields through a buffer that may not
    // be aligned for them.
    void write(BYTE* buffer) const {
        DRIVER_INFO_6W record{};
        record.cVersion = 3;
        record.dwlDriverVersion = 0x0001000000000000ULL;
        std::size_t at = sizeof(DRIVER_INFO_6W);
        for (const auto& s : strings_) {
            WCHAR* target = reinterpret_cast<WCHAR*>(buffer + at);
            std::memcpy(target, s.text.data(), s.text.size() * sizeof(WCHAR));
            // Points into the caller's buffer, so the strings live as long as that buffer, and a
            // copy of the bytes elsewhere still refers to the first one.
            record.*s.member = target;
            at += s.text.size() * sizeof(WCHAR);
        }
        std::memcpy(buffer, &record, sizeof record);
    }

private:
    struct Entry {
        LPWSTR DRIVER_INFO_6W::*member;
        std::u16string text;
    };
    std::vector<Entry> strings_;
};

// Without a buffer only the count is returned, which lets the caller size one for a second call.
// DC_BINS packs one WORD per slot and DC_BINNAMES one cell of CCHBINNAME characters, so with 24
// characters to a cell the third name starts at character 48. Both lists keep the slot order, so
// entry i of one belongs to entry i of the other.
int binList(const PrinterModel& model, WORD capability, LPWSTR out) {
    const std::size_t count = std::min(model.slots.size(), kMaxBins);
    if (out == nullptr) {
        return static_cast<int>(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (capability == DC_BINS) {
            const WORD bin = static_cast<WORD>(model.slots[i].bin);
            std::memcpy(reinterpret_cast<BYTE*>(out) + i * sizeof(WORD), &bin, sizeof bin);
        } else {
            const std::u16string name = utf16FromUtf8(model.slots[i].text);
            WCHAR* slot = out + i * CCHBINNAME;
            std::fill_n(slot, CCHBINNAME, WCHAR{0});
            // A name that fills the cell has no NUL after it, as in Windows; readers must stop at
            // CCHBINNAME characters.
            std::copy_n(name.begin(), std::min<std::size_t>(name.size(), CCHBINNAME), slot);
        }
    }
    return static_cast<int>(count);
}

// Writes a horizontal and a vertical value for each resolution, the same number twice because the
// model keeps only one. For 300 and 600 the buffer holds 300, 300, 600, 600 and the result is 2,
// the number of pairs.
int resolutionList(const PrinterModel& model, LPWSTR out) {
    if (out != nullptr) {
        BYTE* bytes = reinterpret_cast<BYTE*>(out);
        for (std::size_t i = 0; i < model.resolutions.size(); ++i) {
            const LONG pair[2] = {model.resolutions[i], model.resolutions[i]};
            std::memcpy(bytes + i * sizeof pair, pair, sizeof pair);
        }
    }
    return static_cast<int>(model.resolutions.size());
}

} // namespace
} // namespace Gdiplus::detail::printing

using namespace Gdiplus::detail::printing;
using Gdiplus::detail::utf8FromUtf16;

extern "C" {

BOOL WINAPI OpenPrinterW(LPCWSTR name, HANDLE* printer, PRINTER_DEFAULTSW*) {
    if (printer == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    *printer = nullptr;
    DWORD error = ERROR_SUCCESS;
    std::optional<PrinterModel> model = loadPrinterModel(utf8FromUtf16(name), error);
    if (!model) {
        return fail(error, FALSE);
    }
    *printer = printers().add(std::make_unique<PrinterHandle>(PrinterHandle{std::move(*model)}));
    return TRUE;
}

// The table gives up ownership of the handle's object, and the temporary that receives it frees
// the model at once.
BOOL WINAPI ClosePrinter(HANDLE printer) {
    if (!printers().remove(printer)) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    return TRUE;
}

// Mode 0 only asks for the size of the buffer. Otherwise the printer's defaults are the base and
// the flagged fields of the input are laid over them, so a caller may pass a DEVMODEW with just a
// few fields set.
LONG WINAPI DocumentPropertiesW(HWND, HANDLE printer, LPCWSTR, DEVMODEW* out, const DEVMODEW* in,
                                DWORD mode) {
    const PrinterHandle* handle = printers().find(printer);
    if (handle == nullptr) {
        return fail(ERROR_INVALID_HANDLE, LONG{-1});
    }
    if (mode == 0) {
        return static_cast<LONG>(sizeof(DEVMODEW));
    }
    DEVMODEW settings = defaultDevMode(handle->model);
    if ((mode & DM_IN_BUFFER) != 0 && in != nullptr) {
        mergeFlagged(settings, *in);
    }
    if ((mode & DM_OUT_BUFFER) != 0) {
        if (out == nullptr) {
            return fail(ERROR_INVALID_PARAMETER, LONG{-1});
        }
        // The result was put together in a local copy, so in and out may be the same buffer. The
        // whole structure is written, and out must have the size that mode 0 returns.
        std::memcpy(out, &settings, sizeof settings);
    }
    // No dialog here: a prompt is answered as confirmed.
    return IDOK;
}

// Meant to be called twice: first with no buffer or a small one, which fails but reports the size
// needed, then with a buffer of that size. Only level 6 is answered.
BOOL WINAPI GetPrinterDriverW(HANDLE printer, LPWSTR, DWORD level, BYTE* buffer, DWORD bufferSize,
                              DWORD* needed) {
    const PrinterHandle* handle = printers().find(printer);
    if (handle == nullptr) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    if (level != 6) {
        return fail(ERROR_INVALID_LEVEL, FALSE);
    }
    if (needed == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const PrinterModel& model = handle->model;
    DriverInfoWriter writer;
    writer.add(&DRIVER_INFO_6W::pName,
               model.makeAndModel.empty() ? model.queue : model.makeAndModel);
    writer.add(&DRIVER_INFO_6W::pEnvironment, "CUPS");
    writer.add(&DRIVER_INFO_6W::pDriverPath, "");
    writer.add(&DRIVER_INFO_6W::pDataFile, model.fromPpd ? model.queue + ".ppd" : "");
    writer.add(&DRIVER_INFO_6W::pConfigFile, "");
    writer.add(&DRIVER_INFO_6W::pHelpFile, "");
    writer.add(&DRIVER_INFO_6W::pDependentFiles, "", true);
    writer.add(&DRIVER_INFO_6W::pMonitorName, "");
    writer.add(&DRIVER_INFO_6W::pDefaultDataType, "application/postscript");
    writer.add(&DRIVER_INFO_6W::pszzPreviousNames, "", true);
    writer.add(&DRIVER_INFO_6W::pszMfgName, model.manufacturer);
    writer.add(&DRIVER_INFO_6W::pszOEMUrl, "");
    writer.add(&DRIVER_INFO_6W::pszHardwareID, hardwareId(model));
    writer.add(&DRIVER_INFO_6W::pszProvider, "CUPS");
    *needed = writer.size();
    // The size has been stored by now, so the caller learns it from this failure; nothing is
    // written to a buffer that is too small.
    if (buffer == nullptr || bufferSize < *needed) {
        return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    writer.write(buffer);
    return TRUE;
}

// Loads the model by queue name, so each call contacts the scheduler and can fail with its errors.
// The port and the DEVMODEW are ignored: the answers describe the queue, not a particular set of
// settings.
int WINAPI DeviceCapabilitiesW(LPCWSTR device, LPCWSTR, WORD capability, LPWSTR out,
                               const DEVMODEW*) {
    DWORD error = ERROR_SUCCESS;
    const std::optional<PrinterModel> model = loadPrinterModel(utf8FromUtf16(device), error);
    if (!model) {
        return fail(error, -1);
    }
    switch (capability) {
    case DC_BINS:
    case DC_BINNAMES:
        return binList(*model, capability, out);
    case DC_DUPLEX:
        return model->duplexes() ? 1 : 0;
    // The same for each queue, since copies need not come from the printer: the spooler makes them
    // or they are written into the data.
    case DC_COPIES:
        return kMaxCopies;
    case DC_ENUMRESOLUTIONS:
        return resolutionList(*model, out);
    case DC_FIELDS:
        // The fields set in the default DEVMODEW are the ones reported as supported, so the two
        // cannot disagree.
        return static_cast<int>(defaultDevMode(*model).dmFields);
    case DC_SIZE:
        return static_cast<int>(sizeof(DEVMODEW));
    case DC_EXTRA:
        return 0;
    case DC_VERSION:
        return DM_SPECVERSION;
    // The angle in degrees by which landscape is turned from portrait.
    case DC_ORIENTATION:
        return 90;
    default:
        return fail(ERROR_INVALID_PARAMETER, -1);
    }
}

} // extern "C"
