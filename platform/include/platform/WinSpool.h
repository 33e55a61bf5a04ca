#pragma once
// WINSPOOL on CUPS: printers are CUPS destinations, their settings and paper
// bins come from the queue's PPD (page sizes with imageable areas, InputSlot,
// Duplex, Resolution).

#include "platform/GdiplusExport.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

constexpr LONG IDOK = 1;
constexpr LONG IDCANCEL = 2;

struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    DEVMODEW* pDevMode;
    DWORD DesiredAccess;
};

// Driver information, level 6. The strings live in the caller's buffer after
// the record; every string member points at a (possibly empty) string.
struct DRIVER_INFO_6W {
    DWORD cVersion;
    LPWSTR pName; // the printer's make and model
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
    LPWSTR pszzPreviousNames;
    FILETIME ftDriverDate;
    ULONGLONG dwlDriverVersion;
    LPWSTR pszMfgName; // MFG (or MANUFACTURER) of the IEEE 1284 device id
    LPWSTR pszOEMUrl;
    LPWSTR pszHardwareID; // MFG and MDL of the device id joined, blanks as '_'
    LPWSTR pszProvider;
};

// DC_BINNAMES entries are 24 characters each, NUL-padded.
constexpr int CCHBINNAME = 24;

extern "C" {

// A handle on the CUPS destination `name` (only read, hence const here).
// FALSE with ERROR_INVALID_PRINTER_NAME when CUPS does not know it.
GDIPLUS_API BOOL WINAPI OpenPrinterW(LPCWSTR name, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
GDIPLUS_API BOOL WINAPI ClosePrinter(HANDLE printer);

// mode 0: the size of the printer's DEVMODEW in bytes. DM_OUT_BUFFER: writes
// the printer's defaults to out (merged with the dmFields members of in under
// DM_IN_BUFFER), every member it fills flagged in dmFields, and answers IDOK.
// < 0 on failure.
GDIPLUS_API LONG WINAPI DocumentPropertiesW(HWND window, HANDLE printer, LPCWSTR device,
                                            DEVMODEW* out, const DEVMODEW* in, DWORD mode);

// Level 6 only. A buffer smaller than *needed: FALSE with
// ERROR_INSUFFICIENT_BUFFER and *needed set.
GDIPLUS_API BOOL WINAPI GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level,
                                          BYTE* buffer, DWORD bufferSize, DWORD* needed);

// DC_BINS: the bin numbers (WORD each); DC_BINNAMES: the bin names, CCHBINNAME
// characters each; DC_DUPLEX: 1 when the printer prints on both sides;
// DC_COPIES: the highest copy count. Answers the entry count (out NULL: the
// count only), at most 170 bins, or -1 for an unknown printer or query.
GDIPLUS_API int WINAPI DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability,
                                           LPWSTR out, const DEVMODEW* dm);

} // extern "C"
