#pragma once

#include "Core/SmartPtr.h"
#include "Core/String.h"
#include "graphics/GraphicsOutputContext.h"
#include "graphics/PlenzoExport.h"

namespace Drawing::GDIPLUS {

class PrinterDeviceContext;

// Settings applied at every page start of a printer output context.
struct PLENZO_API PrintingOptions {
    // A bin number in decimal, or a bin name (trimmed, any case); empty selects
    // the bin of the form.
    Core::String paperSource;
    // Not applied: when not empty, every page start reports it (warning 36016).
    Core::String ignoredSetting;
    // Written into the printer's settings; -1 leaves the driver's.
    int copies = -1;
    // Two-sided; the binding edge then follows each page's shape.
    bool duplex = false;
};

// Prints the renderer's pages on a named printer as spooler jobs: one job,
// named "Plenzo - PRN Export", per page group (startPageGroup ..
// endPageGroup), to the printer or to an output file. At every startPage the
// page's paper size (A4 or Letter when it matches, else the paper stays),
// orientation, bin, copies and duplex are written into the printer's settings
// and a new Graphics is made on the printer's device context, one unit per
// point from the corner of the paper. Drawing is the base class's.
// startDocument and endDocument do nothing here.
//
// Copies share the printer device context and so its settings. One thread at
// a time.
class PLENZO_API PrinterOutputContext : public GraphicsOutputContext {
public:
    // Opens the printer: exception 36004 when it has no device context. The
    // first context of the process starts the installed-printers logger.
    PrinterOutputContext(Core::String printerName, Core::String outputFile);
    PrinterOutputContext(const PrinterOutputContext& other);
    PrinterOutputContext& operator=(const PrinterOutputContext& other);
    // Neither ends a page nor a page group.
    ~PrinterOutputContext() override;

    int getType() override;
    // For the following pages.
    void setPrintingOptions(PrintingOptions options);
    // Starts a spooler job: exception 36012 (printer name, error code) when the
    // spooler refuses it.
    void startPageGroup();
    // Size in points. Exceptions 36013 / 36014 (printer name, error code) when
    // the spooler refuses to start or end the page.
    void startPage(const Drawing::SizeF& size) override;
    void endPage() override;
    // Ends the job; a failure is ignored.
    void endPageGroup();

private:
    // Drops the page's Graphics.
    void cleanup();

    Core::String printerName;
    Core::String outputFile;
    SmartPtr<PrinterDeviceContext> deviceContext;
    Core::String documentName;
    PrintingOptions printingOptions;
};

} // namespace Drawing::GDIPLUS
