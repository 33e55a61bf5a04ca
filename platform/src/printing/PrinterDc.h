#pragma once
// The object behind a printer HDC: the queue's model, the settings in force,
// the mapping, and the document being printed (its job and its PostScript).
//
// Lifecycle: no document → StartDoc → (StartPage → EndPage)* → EndDoc. Settings
// change only between pages (ResetDC); each page is started with the settings
// in force, so every page carries its own paper, orientation, bin, duplex and
// copies (PrintJob says where the copies are made).

#include "printing/DcMapping.h"
#include "printing/PageSettings.h"
#include "printing/PrintJob.h"
#include "printing/PrinterModel.h"
#include "printing/PsDocument.h"

#include "platform/WinGdi.h"

#include <memory>
#include <vector>

// The layer's definition of the SDK's opaque HDC target: the base of every
// device context object.
struct HDC__ {};

namespace Gdiplus::detail::printing {

class PrinterDc final : public HDC__ {
public:
    // dm: merged over the printer's defaults by its dmFields (may be NULL).
    PrinterDc(PrinterModel model, const DEVMODEW* dm);
    PrinterDc(const PrinterDc&) = delete;
    PrinterDc& operator=(const PrinterDc&) = delete;
    // Cancels a document that was not ended.
    ~PrinterDc();

    const PrinterModel& model() const { return model_; }
    const PageSettings& settings() const { return settings_; }
    PageLayout layout() const { return layoutOf(model_, settings_); }
    DcMapping& mapping() { return mapping_; }

    // Each answers as the GDI function of the same name, with the last error
    // set on failure.
    HDC reset(const DEVMODEW& dm);
    int startDoc(const DOCINFOW& info);
    int startPage();
    int endPage();
    int endDoc();
    int abortDoc();
    int deviceCaps(int index) const;

    // The surface of the page in progress; NULL outside a page.
    cairo_surface_t* pageSurface() const;

private:
    void dropDocument();

    PrinterModel model_;
    DEVMODEW devMode_;      // the settings as asked, merged call by call
    PageSettings settings_; // the last settings the printer accepted
    bool rejected_ = false; // devMode_ asks for something the printer lacks
    DcMapping mapping_;
    std::unique_ptr<PrintJob> job_;
    std::unique_ptr<PsDocument> document_;
    bool inPage_ = false;
    std::vector<PageCopies> pageCopies_; // of each page of the document
};

HDC addDc(std::unique_ptr<PrinterDc> dc);
// NULL for a handle that is not a live printer DC.
PrinterDc* findDc(HDC hdc);
std::unique_ptr<PrinterDc> removeDc(HDC hdc);

} // namespace Gdiplus::detail::printing
