/*
 * Translates between DEVMODEW and the index-based PageSettings, and turns those settings into page
 * geometry in pixels. A DEVMODEW starts from the printer's defaults, can be overlaid with a
 * caller's flagged members, and is then checked against the model, which yields either complete
 * new settings or nothing. The layout is computed from settings that passed this check, whose
 * paper member is used as an index without a further test. No state is kept here: the model and
 * the settings are passed in each time. The model must hold at least one paper size and one
 * resolution.
 */
#include "printing/PageSettings.h"

#include "text/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Gdiplus::detail::printing {
namespace {

// The DMPAPER_* sizes this layer names, with their PPD keywords and portrait
// dimensions in points.
struct NamedPaper {
    short code;
    const char* keyword;
    double width;
    double length;
};
constexpr NamedPaper kNamedPapers[] = {
    {DMPAPER_LETTER, "Letter", 612.0, 792.0}, {DMPAPER_LEGAL, "Legal", 612.0, 1008.0},
    {DMPAPER_A3, "A3", 841.89, 1190.55},      {DMPAPER_A4, "A4", 595.28, 841.89},
    {DMPAPER_A5, "A5", 419.53, 595.28},
};

// Paper dimensions within this many points are the same paper (PPDs round to
// whole points).
constexpr double kSizeTolerance = 2.0;

// Both sides must be within the tolerance: a PPD's 595 x 842 matches A4 at 595.28 x 841.89, being
// off by 0.28 and 0.11. The sides are not swapped, so 842 x 595 does not match.
bool sameSize(const PaperSize& paper, double width, double length) {
    return std::fabs(paper.width - width) <= kSizeTolerance &&
           std::fabs(paper.length - length) <= kSizeTolerance;
}

// Two passes, so that a size with the right keyword wins over an earlier one that merely measures
// the same. A null keyword goes straight to the measurements, where the first match wins.
std::optional<std::size_t> findPaper(const PrinterModel& model, const char* keyword, double width,
                                     double length) {
    for (std::size_t i = 0; i < model.sizes.size(); ++i) {
        if (keyword != nullptr && model.sizes[i].keyword == keyword) {
            return i;
        }
    }
    for (std::size_t i = 0; i < model.sizes.size(); ++i) {
        if (sameSize(model.sizes[i], width, length)) {
            return i;
        }
    }
    return std::nullopt;
}

// Tenths of a millimetre ↔ points.
double pointsFromTenthsMm(int value) {
    // An inch is 72 points or 254 tenths of a millimetre: 2100 becomes about 595.28 points.
    return value * 72.0 / 254.0;
}
// Rounds to the nearest tenth: 612 points become 2159. The result must fit a short, which ends at
// 32767, a little under 3.3 metres.
short tenthsMmFromPoints(double value) {
    return static_cast<short>(std::lround(value * 254.0 / 72.0));
}

// A custom paper is found by its measurements and needs both of them flagged. For a named code the
// table supplies the measurements and those in dm are not read; a code outside the table finds
// nothing.
std::optional<std::size_t> paperFor(const PrinterModel& model, const DEVMODEW& dm) {
    if (dm.dmPaperSize == DMPAPER_USER) {
        if ((dm.dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH)) != (DM_PAPERWIDTH | DM_PAPERLENGTH)) {
            return std::nullopt;
        }
        return findPaper(model, nullptr, pointsFromTenthsMm(dm.dmPaperWidth),
                         pointsFromTenthsMm(dm.dmPaperLength));
    }
    for (const NamedPaper& named : kNamedPapers) {
        if (named.code == dm.dmPaperSize) {
            return findPaper(model, named.keyword, named.width, named.length);
        }
    }
    return std::nullopt;
}

// The inverse of the duplex switch in resolveSettings, so a mode written here reads back as the
// same Duplex value.
short duplexCode(Duplex duplex) {
    switch (duplex) {
    case Duplex::Simplex:
        break;
    case Duplex::LongEdge:
        return DMDUP_VERTICAL;
    case Duplex::ShortEdge:
        return DMDUP_HORIZONTAL;
    }
    return DMDUP_SIMPLEX;
}

bool offersResolution(const PrinterModel& model, int dpi) {
    return std::find(model.resolutions.begin(), model.resolutions.end(), dpi) !=
           model.resolutions.end();
}

// DMRES_DRAFT .. DMRES_HIGH (-1 .. -4): the lowest to the highest resolution.
int resolutionFor(const PrinterModel& model, short quality) {
    // The iterators are dereferenced below, so the list must not be empty; readResolutions adds
    // the default resolution to it for PPD queues.
    const auto [low, high] =
        std::minmax_element(model.resolutions.begin(), model.resolutions.end());
    // With 300, 600 and 1200 on offer and a default of 600, -1 gives 300, -2 gives 600, and -3 or
    // -4 gives 1200.
    return quality <= -3 ? *high : quality == -1 ? *low : model.defaultResolution;
}

void copyName(WCHAR (&to)[32], const std::string& utf8) {
    const std::u16string wide = utf16FromUtf8(utf8);
    // At most 31 UTF-16 units are copied, which leaves the last of the 32 for the terminator.
    const std::size_t n = std::min<std::size_t>(wide.size(), 31);
    std::copy_n(wide.begin(), n, to);
    to[n] = 0;
}

int devicePixels(double points, int dpi) {
    return static_cast<int>(std::lround(points * dpi / 72.0));
}

} // namespace

PageSettings defaultSettings(const PrinterModel& model) {
    PageSettings s;
    s.paper = model.defaultSize;
    s.slot = model.defaultSlot;
    // A printer that names no default slot gets its first one; the slot stays empty only when the
    // printer has none.
    if (!s.slot && !model.slots.empty()) {
        s.slot = 0;
    }
    s.duplex = model.duplexes() ? model.defaultDuplex : Duplex::Simplex;
    s.dpiX = s.dpiY = model.defaultResolution;
    return s;
}

DEVMODEW defaultDevMode(const PrinterModel& model) {
    DEVMODEW dm{};
    copyName(dm.dmDeviceName, model.queue);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = 0x0100;
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmDriverExtra = 0;
    const PageSettings s = defaultSettings(model);
    const PaperSize& paper = model.sizes[s.paper];
    // Every member filled below has its bit: a member without one would be
    // ignored by ResetDCW when a caller changes it in place.
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_SCALE |
                  DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLLATE | DM_FORMNAME;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_USER;
    // The first table entry that matches by keyword or size gives the code. Without one the code
    // stays DMPAPER_USER, and paperFor finds the paper again from the width and length below:
    // rounding them to 0.1 mm, about 0.28 points, stays well inside the tolerance.
    for (const NamedPaper& named : kNamedPapers) {
        if (paper.keyword == named.keyword || sameSize(paper, named.width, named.length)) {
            dm.dmPaperSize = named.code;
            break;
        }
    }
    // Also for named papers: the members say what the paper measures (a named
    // dmPaperSize wins over them).
    dm.dmPaperWidth = tenthsMmFromPoints(paper.width);
    dm.dmPaperLength = tenthsMmFromPoints(paper.length);
    dm.dmScale = 100;
    dm.dmCopies = 1;
    // The source and duplex bits are set only if the printer has the feature; otherwise the member
    // stays zero and unflagged.
    if (s.slot) {
        dm.dmFields |= DM_DEFAULTSOURCE;
        dm.dmDefaultSource = model.slots[*s.slot].bin;
    }
    dm.dmPrintQuality = static_cast<short>(model.defaultResolution);
    dm.dmYResolution = static_cast<short>(model.defaultResolution);
    if (model.duplexes()) {
        dm.dmFields |= DM_DUPLEX;
        dm.dmDuplex = duplexCode(s.duplex);
    }
    dm.dmCollate = DMCOLLATE_TRUE;
    copyName(dm.dmFormName, paper.text);
    return dm;
}

void mergeFlagged(DEVMODEW& into, const DEVMODEW& from) {
    struct Member {
        DWORD bit;
        short DEVMODEW::*member;
    };
    // Each bit is paired with the member it guards. One pointer type serves them all because they
    // are all short; dmFormName is an array and is copied separately. A member that is not in this
    // table is not merged, even if its bit is set.
    static constexpr Member kMembers[] = {
        {DM_ORIENTATION, &DEVMODEW::dmOrientation},
        {DM_PAPERSIZE, &DEVMODEW::dmPaperSize},
        {DM_PAPERLENGTH, &DEVMODEW::dmPaperLength},
        {DM_PAPERWIDTH, &DEVMODEW::dmPaperWidth},
        {DM_SCALE, &DEVMODEW::dmScale},
        {DM_COPIES, &DEVMODEW::dmCopies},
        {DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource},
        {DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality},
        {DM_COLOR, &DEVMODEW::dmColor},
        {DM_DUPLEX, &DEVMODEW::dmDuplex},
        {DM_YRESOLUTION, &DEVMODEW::dmYResolution},
        {DM_TTOPTION, &DEVMODEW::dmTTOption},
        {DM_COLLATE, &DEVMODEW::dmCollate},
    };
    for (const Member& m : kMembers) {
        if ((from.dmFields & m.bit) != 0) {
            into.*m.member = from.*m.member;
            into.dmFields |= m.bit;
        }
    }
    if ((from.dmFields & DM_FORMNAME) != 0) {
        std::memcpy(into.dmFormName, from.dmFormName, sizeof into.dmFormName);
        // The caller's array may be filled to the end, so the last unit is forced to zero to keep
        // the name terminated.
        into.dmFormName[31] = 0;
        into.dmFields |= DM_FORMNAME;
    }
}

std::optional<PageSettings> resolveSettings(const PrinterModel& model, const DEVMODEW& dm,
                                            const PageSettings& current) {
    // Changes go into a copy, so a refusal halfway through leaves the current settings as they
    // were.
    PageSettings s = current;
    const DWORD f = dm.dmFields;
    // Width and length count only together with DM_PAPERSIZE; flagged on their own they leave the
    // paper unchanged.
    if ((f & DM_PAPERSIZE) != 0) {
        const std::optional<std::size_t> paper = paperFor(model, dm);
        if (!paper) {
            return std::nullopt;
        }
        s.paper = *paper;
    }
    if ((f & DM_ORIENTATION) != 0) {
        if (dm.dmOrientation != DMORIENT_PORTRAIT && dm.dmOrientation != DMORIENT_LANDSCAPE) {
            return std::nullopt;
        }
        s.landscape = dm.dmOrientation == DMORIENT_LANDSCAPE;
    }
    // A printer without slots ignores the request instead of refusing it.
    if ((f & DM_DEFAULTSOURCE) != 0 && !model.slots.empty()) {
        std::optional<std::size_t> slot = model.slotForBin(dm.dmDefaultSource);
        // A slot that carries the requested bin number comes first. Only the two general requests
        // fall back to the model's form slot; another unknown bin is refused.
        if (!slot && (dm.dmDefaultSource == DMBIN_FORMSOURCE || dm.dmDefaultSource == DMBIN_AUTO)) {
            slot = model.formSlot();
        }
        if (!slot) {
            return std::nullopt;
        }
        s.slot = slot;
    }
    // When the printer cannot duplex, the member is not examined, so even an unknown mode passes.
    if ((f & DM_DUPLEX) != 0 && model.duplexes()) {
        switch (dm.dmDuplex) {
        case DMDUP_SIMPLEX:
            s.duplex = Duplex::Simplex;
            break;
        case DMDUP_VERTICAL:
            s.duplex = Duplex::LongEdge;
            break;
        case DMDUP_HORIZONTAL:
            s.duplex = Duplex::ShortEdge;
            break;
        default:
            return std::nullopt;
        }
    }
    if ((f & DM_COPIES) != 0) {
        if (dm.dmCopies < 1 || dm.dmCopies > kMaxCopies) {
            return std::nullopt;
        }
        s.copies = dm.dmCopies;
    }
    if ((f & DM_COLLATE) != 0) {
        s.collate = dm.dmCollate != DMCOLLATE_FALSE;
    }
    // Zero leaves the resolution alone, a positive value is a figure in dpi, and a negative one is
    // a DMRES code that resolutionFor translates.
    if ((f & DM_PRINTQUALITY) != 0 && dm.dmPrintQuality != 0) {
        const int dpi =
            dm.dmPrintQuality > 0 ? dm.dmPrintQuality : resolutionFor(model, dm.dmPrintQuality);
        if (!offersResolution(model, dpi)) {
            return std::nullopt;
        }
        // Sets both axes, so dmYResolution has to be handled afterwards: quality 600 with a Y
        // resolution of 300 gives 600 x 300, and the reverse order would lose the 300.
        s.dpiX = s.dpiY = dpi;
    }
    if ((f & DM_YRESOLUTION) != 0 && dm.dmYResolution > 0) {
        if (!offersResolution(model, dm.dmYResolution)) {
            return std::nullopt;
        }
        s.dpiY = dm.dmYResolution;
    }
    return s;
}

// Works in points and converts to pixels last. Take Letter, 612 x 792, with a printable area from
// (18, 12) to (594, 780), at 300 dpi. Portrait has offsets of 75 and 50 pixels and prints 2400 x
// 3200; landscape has offsets of 50 and 75 and prints 3200 x 2400.
PageLayout layoutOf(const PrinterModel& model, const PageSettings& settings) {
    const PaperSize& p = model.sizes[settings.paper];
    PageLayout l;
    l.dpiX = settings.dpiX;
    l.dpiY = settings.dpiY;
    // Margins from the paper's edges, in points, portrait.
    const double leftMargin = p.left;
    // PPD areas are measured from the bottom left corner, so the top margin is what remains above
    // p.top: 792 - 780 = 12.
    const double topMargin = p.length - p.top;
    const double printW = std::max(0.0, p.right - p.left);
    const double printH = std::max(0.0, p.top - p.bottom);
    double offX = leftMargin;
    double offY = topMargin;
    double w = printW;
    double h = printH;
    l.paperWidth = p.width;
    l.paperHeight = p.length;
    if (settings.landscape) {
        l.paperWidth = p.length;
        l.paperHeight = p.width;
        offX = p.bottom;
        offY = p.left;
        w = printH;
        h = printW;
    }
    l.physicalWidth = devicePixels(l.paperWidth, l.dpiX);
    l.physicalHeight = devicePixels(l.paperHeight, l.dpiY);
    l.offsetX = devicePixels(offX, l.dpiX);
    l.offsetY = devicePixels(offY, l.dpiY);
    // Truncated, not rounded, so the printable area does not claim a partial pixel: 577.4 points
    // at 300 dpi are 2405.83 pixels and count as 2405.
    l.printableWidth = static_cast<int>(w * l.dpiX / 72.0);
    l.printableHeight = static_cast<int>(h * l.dpiY / 72.0);
    return l;
}

} // namespace Gdiplus::detail::printing
