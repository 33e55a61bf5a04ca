#include "DemoPrint.h"

#include "DemoPage.h"
#include "printing/PrinterOutputContext.h"

namespace Demo {
namespace {

// The paper a page is printed on, in points: A4 or Letter turned to the page's
// shape (the printer then selects that paper and orientation), or the page's
// own size taken as points (a custom size: the printer keeps its paper). The
// page's drawing is in its own units either way, one unit per point from the
// paper's corner.
Drawing::SizeF paperFor(const DemoPage& page, const std::string& paper) {
    if (paper == "page") {
        return Drawing::SizeF(page.width, page.height);
    }
    const bool a4 = paper == "a4";
    const float shortSide = a4 ? 595.28f : 612.0f;
    const float longSide = a4 ? 841.89f : 792.0f;
    return page.height > page.width ? Drawing::SizeF(shortSide, longSide)
                                    : Drawing::SizeF(longSide, shortSide);
}

} // namespace

std::string printDocument(const DemoOptions& options) {
    Drawing::GDIPLUS::PrinterOutputContext context(Core::String(options.printer.c_str()),
                                                   Core::String(options.printOutput.c_str()));
    Drawing::GDIPLUS::PrintingOptions printing;
    printing.paperSource = Core::String(options.tray.c_str());
    printing.copies = options.copies;
    printing.duplex = options.duplex;
    context.setPrintingOptions(printing);

    context.startDocument();
    context.startPageGroup();
    for (const DemoPage& page : demoDocument()) {
        context.startPage(paperFor(page, options.paper));
        page.draw(context);
        context.endPage();
    }
    context.endPageGroup();
    context.endDocument();
    const std::string pages = std::to_string(demoDocument().size()) + " pages";
    return options.printOutput.empty()
               ? options.printer + ": " + pages + " sent as \"Plenzo - PRN Export\""
               : options.printOutput + ": " + pages + " for " + options.printer;
}

} // namespace Demo
