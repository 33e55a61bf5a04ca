#pragma once
// GDI32 for printers: device contexts on CUPS queues, spooler documents and
// pages, device capabilities and the logical-to-device mapping.

#include "platform/GdiplusExport.h"
#include "platform/WinTypes.h"

#include <cstddef>

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// Printer settings: the public part of a device mode. This layer's drivers have
// no private part (dmDriverExtra 0). No pointers: 220 bytes on every ABI.
struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion; // DM_SPECVERSION
    WORD dmDriverVersion;
    WORD dmSize; // sizeof(DEVMODEW)
    WORD dmDriverExtra;
    DWORD dmFields; // DM_* bits: which of the members below are meaningful
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre, for DMPAPER_USER
    short dmPaperWidth;  // tenths of a millimetre, for DMPAPER_USER
    short dmScale;
    short dmCopies;
    short dmDefaultSource; // a DMBIN_* value, as DC_BINS lists them
    short dmPrintQuality;  // > 0: dots per inch
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmNup;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
using PDEVMODEW = DEVMODEW*;
using LPDEVMODEW = DEVMODEW*;

static_assert(sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmCopies) == 86);
static_assert(offsetof(DEVMODEW, dmDuplex) == 94);
static_assert(offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEW, dmPanningHeight) == 216);

constexpr WORD DM_SPECVERSION = 0x0401;

// dmFields bits.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_TTOPTION = 0x00004000;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr DWORD DM_FORMNAME = 0x00010000;
constexpr DWORD DM_MEDIATYPE = 0x02000000;

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;
constexpr short DMPAPER_USER = 256;

constexpr short DMBIN_UPPER = 1;
constexpr short DMBIN_ONLYONE = 1;
constexpr short DMBIN_LOWER = 2;
constexpr short DMBIN_MIDDLE = 3;
constexpr short DMBIN_MANUAL = 4;
constexpr short DMBIN_ENVELOPE = 5;
constexpr short DMBIN_ENVMANUAL = 6;
constexpr short DMBIN_AUTO = 7;
constexpr short DMBIN_TRACTOR = 8;
constexpr short DMBIN_SMALLFMT = 9;
constexpr short DMBIN_LARGEFMT = 10;
constexpr short DMBIN_LARGECAPACITY = 11;
constexpr short DMBIN_CASSETTE = 14;
constexpr short DMBIN_FORMSOURCE = 15;
constexpr short DMBIN_USER = 256;

constexpr short DMDUP_SIMPLEX = 1;
constexpr short DMDUP_VERTICAL = 2;   // long-edge binding of portrait paper
constexpr short DMDUP_HORIZONTAL = 3; // short-edge binding of portrait paper

constexpr short DMCOLLATE_FALSE = 0;
constexpr short DMCOLLATE_TRUE = 1;

// DeviceCapabilitiesW queries.
constexpr WORD DC_FIELDS = 1;
constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_PAPERSIZE = 3;
constexpr WORD DC_BINS = 6;
constexpr WORD DC_DUPLEX = 7;
constexpr WORD DC_SIZE = 8;
constexpr WORD DC_EXTRA = 9;
constexpr WORD DC_VERSION = 10;
constexpr WORD DC_DRIVER = 11;
constexpr WORD DC_BINNAMES = 12;
constexpr WORD DC_ENUMRESOLUTIONS = 13;
constexpr WORD DC_PAPERNAMES = 16;
constexpr WORD DC_ORIENTATION = 17;
constexpr WORD DC_COPIES = 18;

// DocumentPropertiesW modes.
constexpr DWORD DM_UPDATE = 1;
constexpr DWORD DM_OUT_DEFAULT = 1;
constexpr DWORD DM_COPY = 2;
constexpr DWORD DM_OUT_BUFFER = 2;
constexpr DWORD DM_PROMPT = 4;
constexpr DWORD DM_IN_PROMPT = 4;
constexpr DWORD DM_MODIFY = 8;
constexpr DWORD DM_IN_BUFFER = 8;

// GetDeviceCaps indices.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4; // printable width, mm
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8; // printable width, device pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110; // paper width, device pixels
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112; // paper edge to printable edge, device pixels
constexpr int PHYSICALOFFSETY = 113;
constexpr int SCALINGFACTORX = 114;
constexpr int SCALINGFACTORY = 115;

constexpr int DT_RASPRINTER = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// One spooler document.
struct DOCINFOW {
    int cbSize;           // at least 20 (the 32-bit size); sizeof(DOCINFOW) here
    LPCWSTR lpszDocName;  // the job name
    LPCWSTR lpszOutput;   // NULL: the printer; else a file that receives the job
    LPCWSTR lpszDatatype; // ignored
    DWORD fwType;         // ignored
};

constexpr int SP_ERROR = -1;

extern "C" {

// A device context on the CUPS queue `device` (driver and port are ignored)
// with the printer's defaults, changed by the members of dm whose dmFields bit
// is set. NULL with ERROR_INVALID_PRINTER_NAME for a queue that CUPS does not
// know. The DC starts in MM_TEXT.
GDIPLUS_API HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* dm);
// Cancels an unfinished document, then frees the DC.
GDIPLUS_API BOOL WINAPI DeleteDC(HDC hdc);
// Takes the members of dm whose dmFields bit is set for the pages started
// after it, and resets the mapping to MM_TEXT with 1:1 extents. Refused inside
// a page. Values the printer does not offer make it answer NULL with
// ERROR_INVALID_PARAMETER; they are kept all the same, and the next StartPage
// refuses them, so that no page is printed with settings other than asked.
GDIPLUS_API HDC WINAPI ResetDCW(HDC hdc, const DEVMODEW* dm);

// > 0 (the job id, or 1 for a file) on success; SP_ERROR with the last error
// set on failure. With an output file the document's PostScript goes to that
// file and never to the spooler; else a job named lpszDocName is created on
// the queue at once, so that a queue that does not accept jobs fails here.
GDIPLUS_API int WINAPI StartDocW(HDC hdc, const DOCINFOW* info);
// Sends the document: the job gets its data (and its copies, from the first
// page's settings) and is closed. > 0 on success. A document without pages is
// cancelled.
GDIPLUS_API int WINAPI EndDoc(HDC hdc);
// Cancels the document.
GDIPLUS_API int WINAPI AbortDoc(HDC hdc);
// Starts a page with the settings in force (paper, orientation, bin, duplex):
// each page carries its own. > 0 on success; ≤ 0 with the last error on
// failure (no document, already in a page, settings the printer refuses).
GDIPLUS_API int WINAPI StartPage(HDC hdc);
GDIPLUS_API int WINAPI EndPage(HDC hdc);

// In device units of the current orientation; 0 for an unknown index or DC.
GDIPLUS_API int WINAPI GetDeviceCaps(HDC hdc, int index);

// The previous mode, 0 on failure.
GDIPLUS_API int WINAPI SetMapMode(HDC hdc, int mode);
GDIPLUS_API int WINAPI GetMapMode(HDC hdc);
// Ignored (TRUE) in the fixed modes. In MM_ISOTROPIC one viewport extent is
// shrunk so that a logical unit has the same physical size on both axes.
GDIPLUS_API BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous);
GDIPLUS_API BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous);
GDIPLUS_API BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size);
GDIPLUS_API BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size);

} // extern "C"
