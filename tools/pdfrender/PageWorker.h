#pragma once

#include "PageFileStream.h"
#include "PendingOutput.h"
#include "RenderOptions.h"
#include "ReplayOutputDev.h"
#include "ReplayStats.h"
#include "WriteFailure.h"

#include "Core/AutoPtr.h"
#include "Drawing/ImageEncodingProperties.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PDFDoc;

namespace Gdiplus {
class Bitmap;
}

namespace PdfRender {

class PageCaptureContext;

// What the pages of one document run share: the options and what was
// derived from them before the first page.
struct PageRun {
    RenderOptions options;
    int pageCount = 0; // of the document
    Drawing::ImageEncodingProperties properties;
    ReplaySettings settings;
};

// The result of one page, handed to the run's writer in page order.
struct PageOutcome {
    std::string renderError; // the page could not be drawn: the message
    std::optional<WriteFailure> writeFailure;
    PendingOutput output;                 // the page's file, complete
    Core::AutoPtr<Gdiplus::Bitmap> frame; // the page for a multi-page file
    int pdfErrorCount = 0;                // what Poppler reported while drawing it
    std::vector<std::string> pdfErrors;
};

// One thread's means of drawing pages: its own Poppler document, output
// context, page stream and replay device, and so its own page buffer and
// caches. Nothing of it is shared with another worker.
class PageWorker {
public:
    // Takes an open document, or opens the run's input itself when doc is
    // null. Throws std::runtime_error when the document cannot be opened.
    PageWorker(const PageRun& run, std::unique_ptr<PDFDoc> doc);
    ~PageWorker();
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    // Draws the page and finishes its output; never throws.
    PageOutcome render(int page);
    const ReplayStats& stats() const { return replayStats; }

private:
    void renderInto(int page, PageOutcome& outcome);

    const PageRun& run;
    std::unique_ptr<PDFDoc> doc;
    ReplayStats replayStats;
    Core::SmartPtr<PageFileStream> stream;
    Core::SmartPtr<Drawing::IOutputContext> context;
    PageCaptureContext* capture = nullptr; // the context, for a multi-page file
    std::unique_ptr<ReplayOutputDev> device;
};

// Opens the document of the options; null with the reason in error.
std::unique_ptr<PDFDoc> openDocument(const RenderOptions& options, int& errorCode);

} // namespace PdfRender
