#pragma once
// What a CUPS queue offers, as the Windows printer functions report it: paper
// sizes with their imageable areas, input slots as numbered paper bins, duplex,
// resolutions, and the identity of the device. Read from the queue's PPD; a
// queue without one (a driverless IPP printer) is described from its IPP
// attributes instead, without bins.

#include "platform/WinTypes.h"

#include "printing/CupsConnection.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Gdiplus::detail::printing {

struct PaperSize {
    std::string keyword; // the PPD's PageSize choice ("A4"); empty without a PPD
    std::string text;    // its display name
    // Portrait, in points; the imageable area in PostScript coordinates
    // (origin at the lower left corner of the paper).
    double width = 0.0;
    double length = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

struct InputSlot {
    std::string keyword; // the PPD's InputSlot choice ("Tray2")
    std::string text;    // its display name, the bin name ("Tray 2")
    short bin = 0;       // the DMBIN_* number DC_BINS reports for it
};

enum class Duplex { Simplex, LongEdge, ShortEdge };

struct PrinterModel {
    std::string queue;
    std::string makeAndModel;
    std::string manufacturer;
    std::string deviceId; // IEEE 1284 device id, possibly empty
    bool fromPpd = false;

    std::vector<PaperSize> sizes; // never empty
    std::size_t defaultSize = 0;
    std::vector<InputSlot> slots; // at most kMaxBins
    std::optional<std::size_t> defaultSlot;
    // PPD Duplex choices for simplex, long-edge and short-edge binding; empty
    // strings when the printer does not print on both sides.
    std::string duplexKeywords[3];
    Duplex defaultDuplex = Duplex::Simplex;
    std::vector<int> resolutions; // dots per inch, never empty
    int defaultResolution = 300;

    bool duplexes() const { return !duplexKeywords[1].empty() && !duplexKeywords[2].empty(); }
    // The slot that "the bin of the form" stands for: the automatic one, else
    // the default one.
    std::optional<std::size_t> formSlot() const;
    std::optional<std::size_t> slotForBin(short bin) const;
};

// The most bins DC_BINS/DC_BINNAMES report (what a 4096-character name buffer
// holds).
constexpr std::size_t kMaxBins = 170;

// The model of the CUPS destination `queue`; empty with the error code in
// error when it cannot be read (ERROR_INVALID_PRINTER_NAME for an unknown
// queue, ERROR_NOT_READY when the scheduler cannot be reached).
std::optional<PrinterModel> loadPrinterModel(const std::string& queue, DWORD& error);

// Reads the PPD part of a model; false when the queue has no PPD.
bool readPpd(const CupsConnection& http, const std::string& queue, PrinterModel& model);

// MFG and MDL values of an IEEE 1284 device id ("MFG:x;MDL:y;..."), also in
// their long spellings; empty when absent.
std::string deviceIdField(const std::string& deviceId, const char* shortKey, const char* longKey);

} // namespace Gdiplus::detail::printing
