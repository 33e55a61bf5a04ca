/*
 * Draws pages one at a time with a worker's own document, device and stream, and turns what goes
 * wrong into fields of the page's outcome. The constructor builds that chain once and every render
 * call reuses it. For single files the stream is opened for each page and yields a pending output;
 * for a multi-page file the stream is not opened and the capture context yields a bitmap instead.
 */
#include "PageWorker.h"

#include "FailureText.h"
#include "OutputNaming.h"
#include "PageCaptureContext.h"
#include "PageSize.h"
#include "PopplerSession.h"

#include "raster/BitmapOutputContext.h"

#include "PDFDoc.h"
#include "goo/GooString.h"
#include "platform/Gdiplus.h"

#include <stdexcept>

namespace PdfRender {

std::unique_ptr<PDFDoc> openDocument(const RenderOptions& options, int& errorCode) {
    // A password that was not given stays an empty optional, which differs from giving an empty
    // password.
    std::optional<GooString> owner;
    std::optional<GooString> user;
    if (options.ownerPassword) {
        owner.emplace(*options.ownerPassword);
    }
    if (options.userPassword) {
        user.emplace(*options.userPassword);
    }
    auto doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(options.input), owner, user);
    if (!doc->isOk()) {
        errorCode = doc->getErrorCode();
        return nullptr;
    }
    errorCode = 0;
    return doc;
}

// The run is kept by reference and must outlive the worker. The device is built on a bare pointer
// to the document; it is declared last in the class, so it is destroyed before the document.
PageWorker::PageWorker(const PageRun& r, std::unique_ptr<PDFDoc> d) : run(r), doc(std::move(d)) {
    if (!doc) {
        // The run's first open reported the document's errors already.
        const PopplerSession::ThreadErrors repeated;
        int code = 0;
        doc = openDocument(run.options, code);
        if (!doc) {
            throw std::runtime_error(run.options.input + ": " + openErrorText(code));
        }
    }
    const Core::String mime = Core::String(mimeTypeOf(run.options.kind));
    stream = Core::makeSmart<PageFileStream>();
    if (run.options.multipage) {
        auto captureContext = Core::makeSmart<PageCaptureContext>(mime, run.properties);
        // A plain pointer to reach takePage; context holds the reference that keeps the object
        // alive.
        capture = captureContext.get();
        context = captureContext;
    } else {
        context = Core::makeSmart<Drawing::GDIPLUS::BitmapOutputContext>(mime, stream,
                                                                         run.properties, -1);
    }
    device = std::make_unique<ReplayOutputDev>(doc.get(), context, run.settings, replayStats);
    context->startDocument();
}

// Defined here because the header only declares PDFDoc, and deleting it through unique_ptr needs
// the full type.
PageWorker::~PageWorker() = default;

PageOutcome PageWorker::render(int page) {
    PageOutcome outcome;
    {
        // One collector per page keeps the counts of pages apart. It is read after the drawing,
        // failed or not, and before it goes out of scope.
        PopplerSession::ThreadErrors errors;
        try {
            renderInto(page, outcome);
        } catch (const std::exception& e) {
            outcome.renderError = "page " + std::to_string(page) + ": " + describe(e);
        } catch (...) {
            outcome.renderError = "page " + std::to_string(page) + ": unknown failure";
        }
        outcome.pdfErrorCount = errors.count;
        outcome.pdfErrors = std::move(errors.messages);
    }
    return outcome;
}

void PageWorker::renderInto(int page, PageOutcome& outcome) {
    const RenderOptions& options = run.options;
    if (!options.multipage) {
        try {
            // Opened before any drawing, so a name that cannot be written costs no rendering.
            stream->open(pageFileName(options, page, run.pageCount));
        } catch (const WriteFailure& failure) {
            outcome.writeFailure = failure;
            return;
        }
    }
    double width = 0.0;
    double height = 0.0;
    pageSizeUnits(*doc, page, options.useCropBox, run.settings.unitsPerInch, width, height);
    try {
        doc->displayPage(device.get(), page, run.settings.unitsPerInch, run.settings.unitsPerInch,
                         0, !options.useCropBox, false, false);
        device->finishPage(width, height);
        if (capture != nullptr) {
            outcome.frame = capture->takePage();
        } else {
            outcome.output = stream->finish();
        }
    } catch (const WriteFailure& failure) {
        outcome.writeFailure = failure;
    } catch (const std::exception& e) {
        // An encoder sees a failed write only as a failed save.
        if (stream->failure()) {
            // The write failure takes precedence over the encoder's own message, which would hide
            // the cause.
            outcome.writeFailure = *stream->failure();
        } else {
            outcome.renderError = "page " + std::to_string(page) + ": " + describe(e);
        }
        stream->abandon();
    }
}

} // namespace PdfRender
