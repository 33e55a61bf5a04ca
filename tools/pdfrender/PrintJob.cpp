/*
 * Replays the chosen pages into a printer context as a single job. Permission and printer are
 * settled first, each with its own exit code on failure; then Poppler draws page after page
 * through one ReplayOutputDev, and finishPage() ends each with its size. Page size, replay
 * settings and Poppler's resolution all use points and must change together.
 */
#include "PrintJob.h"

#include "DocumentRenderer.h"
#include "FailureText.h"
#include "PageSize.h"
#include "ReplayOutputDev.h"

#include "Core/Exception.h"
#include "Core/OSInfo.h"
#include "printing/PrinterOutputContext.h"

#include "PDFDoc.h"

namespace PdfRender {

namespace {

// The printer context takes pages in points.
constexpr double kPointsPerInch = 72.0;
// Pattern tiles, fragments and sampled shadings are made for a printer of
// this resolution (the context does not tell its own).
constexpr double kAssumedPrinterDpi = 300.0;

} // namespace

int printPages(const RenderOptions& options, PDFDoc& doc, const std::vector<int>& pages,
               ReplayStats& stats, Reporter& reporter) {
    // Asked before a printer is looked for, so a document that forbids printing starts no job.
    if (!doc.okToPrint()) {
        reporter.error(options.input + ": the document does not allow printing");
        return ExitPermission;
    }
    std::string printer = options.printer;
    if (printer.empty()) {
        const Core::Vector<Core::String> installed = Core::OSInfo::getSystemPrintersList();
        if (installed.empty()) {
            reporter.error("no printer is installed: name one with -printer");
            return ExitRenderError;
        }
        printer = installed[0].toUtf8();
    }
    ReplaySettings settings;
    settings.unitsPerInch = kPointsPerInch;
    // 300 / 72 gives about 4.17 pixels to a point.
    settings.pixelsPerUnitX = kAssumedPrinterDpi / kPointsPerInch;
    settings.pixelsPerUnitY = settings.pixelsPerUnitX;
    settings.antialias = Tools::drawingPropertyValue(options.antialias);
    try {
        auto context = Core::makeSmart<Drawing::GDIPLUS::PrinterOutputContext>(
            Core::String::fromUtf8(printer), Core::String::fromUtf8(options.printToFile));
        Drawing::GDIPLUS::PrintingOptions printing;
        printing.paperSource = Core::String::fromUtf8(options.tray);
        // Still -1 when -copies was not given.
        printing.copies = options.copies;
        printing.duplex = options.duplex;
        context->setPrintingOptions(printing);
        ReplayOutputDev device(&doc, context, settings, stats);
        context->startDocument();
        context->startPageGroup();
        int done = 0;
        for (const int page : pages) {
            reporter.progress(++done, static_cast<int>(pages.size()), page);
            double width = 0.0;
            double height = 0.0;
            // The size must come from the same box that displayPage() is told to use; at 72 dpi
            // one unit of the drawing is one point.
            pageSizeUnits(doc, page, options.useCropBox, kPointsPerInch, width, height);
            doc.displayPage(&device, page, kPointsPerInch, kPointsPerInch, 0, !options.useCropBox,
                            false, true);
            device.finishPage(width, height);
        }
        context->endPageGroup();
        context->endDocument();
    } catch (const std::exception& e) {
        // Covers everything from making the context to ending the document; a failing page ends
        // the loop, so later pages are not drawn.
        reporter.error("printing on '" + printer + "' failed: " + describe(e));
        return ExitRenderError;
    }
    reporter.endProgress();
    return ExitOk;
}

} // namespace PdfRender
