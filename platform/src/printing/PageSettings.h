#pragma once
// Printer settings: the DEVMODEW a printer hands out, and the settings a
// DEVMODEW asks of a printer, checked against what the printer offers.

#include "printing/PrinterModel.h"

#include "platform/WinGdi.h"

#include <cstddef>
#include <optional>

namespace Gdiplus::detail::printing {

struct PageSettings {
    std::size_t paper = 0; // index into PrinterModel::sizes
    bool landscape = false;
    std::optional<std::size_t> slot; // index into PrinterModel::slots; empty without slots
    Duplex duplex = Duplex::Simplex;
    int copies = 1;
    bool collate = true;
    int dpiX = 300;
    int dpiY = 300;
};

// The printer's defaults, every member that it fills flagged in dmFields.
DEVMODEW defaultDevMode(const PrinterModel& model);

// Copies into `into` the members of `from` whose dmFields bit is set, and sets
// those bits in `into`.
void mergeFlagged(DEVMODEW& into, const DEVMODEW& from);

// The settings that the flagged members of dm ask for, starting from `current`
// for the members that are not flagged. Empty when dm asks for something the
// printer does not offer: an unknown paper, bin, orientation, duplex mode or
// resolution, or a copy count outside 1..kMaxCopies.
std::optional<PageSettings> resolveSettings(const PrinterModel& model, const DEVMODEW& dm,
                                            const PageSettings& current);

// The settings of the printer's defaults.
PageSettings defaultSettings(const PrinterModel& model);

// cupsd's default MaxCopies.
constexpr int kMaxCopies = 9999;

// The geometry of a page in the current orientation. Landscape pages are the
// portrait paper turned a quarter counter-clockwise: the landscape left margin
// is the portrait bottom margin, the landscape top margin the portrait left one.
struct PageLayout {
    double paperWidth = 0.0; // points
    double paperHeight = 0.0;
    int dpiX = 300;
    int dpiY = 300;
    // Device pixels, as GetDeviceCaps reports them.
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0; // paper edge to printable edge
    int offsetY = 0;
    int printableWidth = 0;
    int printableHeight = 0;
};

PageLayout layoutOf(const PrinterModel& model, const PageSettings& settings);

} // namespace Gdiplus::detail::printing
