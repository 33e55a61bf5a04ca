#pragma once
// The PostScript of one spooler document, written by Cairo into a sink file.
// Each page's set-up carries its own paper size, input slot and duplex mode as
// %%IncludeFeature comments (every feature on every page: a spooler's filter
// would otherwise carry one page's setting over to the next), and Cairo sets
// the page's media size itself.
//
// During a page the surface's device space is printer pixels counted from the
// corner of the printable area (a device scale of 72/dpi and a device offset of
// the printable area's origin), so that a Graphics on it resolves every
// one-pixel decision in printer pixels.

#include "core/CairoPtr.h"
#include "printing/PageSettings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Gdiplus::detail::printing {

class PsDocument {
public:
    // sink: written by Cairo, not owned; title goes into the %%Title comment.
    PsDocument(std::FILE* sink, const std::string& title, const PageLayout& first);
    PsDocument(const PsDocument&) = delete;
    PsDocument& operator=(const PsDocument&) = delete;
    // Finishes the surface: a Graphics that still holds it then draws into a
    // finished surface, which writes nothing, instead of into a closed sink.
    ~PsDocument();

    bool ok() const;
    // features: PPD keyword pairs such as "*InputSlot Tray2", one per comment.
    void beginPage(const PageLayout& layout, const std::vector<std::string>& features);
    // False when Cairo failed (the sink could not be written, memory).
    bool endPage();
    // Writes the trailer; the sink then holds the whole document.
    bool finish();

    cairo_surface_t* surface() const { return surface_.get(); }
    int pages() const { return pages_; }

private:
    SurfacePtr surface_;
    int pages_ = 0;
};

// A DSC comment line built from text that may come from a caller: control
// characters become blanks, the line stays within the 255 bytes DSC allows,
// and a UTF-8 sequence is never cut.
std::string dscLine(const std::string& prefix, const std::string& text);

// The %%IncludeFeature keywords of a page of a PPD printer.
std::vector<std::string> pageFeatures(const PrinterModel& model, const PageSettings& settings);

} // namespace Gdiplus::detail::printing
