/*
 * Turns the GDI calls on a printer device context into one PostScript document and hands it to a
 * print job. Starting a document creates the job first, because the PostScript is written into the
 * job's sink, and each page then takes the settings in force when it starts. Ending the document
 * completes the PostScript before the job sends it, while an abort or the destructor drops both.
 * The contexts are owned by one table and found by their HDC.
 */
#include "printing/PrinterDc.h"

#include "printing/HandleTable.h"
#include "printing/LastError.h"
#include "text/Utf16.h"

#include "platform/WinBase.h"

#include <cmath>

namespace Gdiplus::detail::printing {
namespace {

HandleTable<HDC, PrinterDc>& dcs() {
    static HandleTable<HDC, PrinterDc> table;
    return table;
}

// The smallest DOCINFOW a caller may pass: the 32-bit record.
constexpr int kMinDocInfoSize = 20;

// Rounds to the nearest millimetre: 2400 pixels at 300 dpi are 203.2 mm and give 203.
int millimetres(int pixels, int dpi) {
    return static_cast<int>(std::lround(pixels * 25.4 / dpi));
}

} // namespace

HDC addDc(std::unique_ptr<PrinterDc> dc) {
    return dcs().add(std::move(dc));
}
PrinterDc* findDc(HDC hdc) {
    return dcs().find(hdc);
}
std::unique_ptr<PrinterDc> removeDc(HDC hdc) {
    return dcs().remove(hdc);
}

// A DEVMODEW the printer cannot satisfy does not stop construction: settings_ keeps the defaults,
// but rejected_ stays set and startPage refuses until a later reset resolves.
PrinterDc::PrinterDc(PrinterModel model, const DEVMODEW* dm)
    : model_(std::move(model)), devMode_(defaultDevMode(model_)),
      settings_(defaultSettings(model_)) {
    if (dm != nullptr) {
        reset(*dm);
    }
}

PrinterDc::~PrinterDc() {
    dropDocument();
}

// The request is merged into devMode_ even when it is then refused, so a later call can correct
// just the offending field. settings_ changes only on success, and rejected_ keeps pages from
// being printed with settings the caller did not ask for.
HDC PrinterDc::reset(const DEVMODEW& dm) {
    if (inPage_) {
        return fail(ERROR_INVALID_PARAMETER, HDC{nullptr});
    }
    mergeFlagged(devMode_, dm);
    mapping_.reset();
    const std::optional<PageSettings> resolved = resolveSettings(model_, devMode_, settings_);
    rejected_ = !resolved;
    if (rejected_) {
        return fail(ERROR_INVALID_PARAMETER, HDC{nullptr});
    }
    settings_ = *resolved;
    return this;
}

int PrinterDc::startDoc(const DOCINFOW& info) {
    if (job_) {
        return fail(ERROR_INVALID_PARAMETER, SP_ERROR);
    }
    if (info.cbSize < kMinDocInfoSize) {
        return fail(ERROR_INVALID_PARAMETER, SP_ERROR);
    }
    const std::string name = utf8FromUtf16(info.lpszDocName);
    const std::string output = utf8FromUtf16(info.lpszOutput);
    DWORD error = ERROR_SUCCESS;
    std::unique_ptr<PrintJob> job = output.empty() ? PrintJob::toQueue(model_.queue, name, error)
                                                   : PrintJob::toFile(output, error);
    if (!job) {
        return fail(error, SP_ERROR);
    }
    auto document = std::make_unique<PsDocument>(job->sink(), name, layout());
    if (!document->ok()) {
        job->cancel();
        return fail(ERROR_NOT_ENOUGH_MEMORY, SP_ERROR);
    }
    // A file job has the id 0, but StartDoc must answer success with a positive number, so it gets
    // 1.
    const int id = job->id() > 0 ? job->id() : 1;
    job_ = std::move(job);
    document_ = std::move(document);
    pageCopies_.clear();
    return id;
}

int PrinterDc::startPage() {
    if (!job_) {
        return fail(ERROR_SPL_NO_STARTDOC, SP_ERROR);
    }
    if (inPage_ || rejected_) {
        return fail(ERROR_INVALID_PARAMETER, SP_ERROR);
    }
    // One entry for each page started, in page order; endDoc passes the list to the job, which
    // decides from it where the copies are made.
    pageCopies_.push_back(
        {settings_.copies, settings_.collate, settings_.duplex != Duplex::Simplex});
    document_->beginPage(layout(), pageFeatures(model_, settings_));
    inPage_ = true;
    return 1;
}

int PrinterDc::endPage() {
    if (!job_) {
        return fail(ERROR_SPL_NO_STARTDOC, SP_ERROR);
    }
    if (!inPage_) {
        return fail(ERROR_INVALID_PARAMETER, SP_ERROR);
    }
    inPage_ = false;
    if (!document_->endPage()) {
        return fail(ERROR_WRITE_FAULT, SP_ERROR);
    }
    return 1;
}

int PrinterDc::endDoc() {
    if (!job_) {
        return fail(ERROR_SPL_NO_STARTDOC, SP_ERROR);
    }
    if (inPage_) {
        // The result can be ignored: a Cairo error stays on the surface, so finish() below reports
        // it.
        endPage();
    }
    if (document_->pages() == 0) {
        // Nothing to print: no job is left on the queue, no file is written.
        dropDocument();
        return 1;
    }
    if (!document_->finish()) {
        dropDocument();
        return fail(ERROR_WRITE_FAULT, SP_ERROR);
    }
    DWORD error = ERROR_SUCCESS;
    const bool sent = job_->finish(pageCopies_, error);
    // The document goes before the job, since its destructor finishes a surface whose sink the job
    // owns.
    document_.reset();
    job_.reset();
    return sent ? 1 : fail(error, SP_ERROR);
}

int PrinterDc::abortDoc() {
    if (!job_) {
        return fail(ERROR_SPL_NO_STARTDOC, SP_ERROR);
    }
    dropDocument();
    return 1;
}

// Does nothing harmful without a document, so the destructor can call it at any time. The surface
// is finished while the sink is still open, and only then is the job cancelled.
void PrinterDc::dropDocument() {
    inPage_ = false;
    document_.reset();
    if (job_) {
        job_->cancel();
        job_.reset();
    }
}

cairo_surface_t* PrinterDc::pageSurface() const {
    return inPage_ ? document_->surface() : nullptr;
}

// Sizes and resolutions follow settings_, so the answers can change after a successful reset but
// not after a refused one.
int PrinterDc::deviceCaps(int index) const {
    const PageLayout l = layout();
    switch (index) {
    case DRIVERVERSION:
        return 0x0100;
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZSIZE:
        return millimetres(l.printableWidth, l.dpiX);
    case VERTSIZE:
        return millimetres(l.printableHeight, l.dpiY);
    case HORZRES:
        return l.printableWidth;
    case VERTRES:
        return l.printableHeight;
    case BITSPIXEL:
        return 24;
    case PLANES:
        return 1;
    case LOGPIXELSX:
        return l.dpiX;
    case LOGPIXELSY:
        return l.dpiY;
    case PHYSICALWIDTH:
        return l.physicalWidth;
    case PHYSICALHEIGHT:
        return l.physicalHeight;
    case PHYSICALOFFSETX:
        return l.offsetX;
    case PHYSICALOFFSETY:
        return l.offsetY;
    default:
        return 0;
    }
}

} // namespace Gdiplus::detail::printing
