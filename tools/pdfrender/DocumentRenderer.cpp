#include "DocumentRenderer.h"

#include "FailureText.h"
#include "OutputNaming.h"
#include "PageFileStream.h"
#include "PageSize.h"
#include "PopplerSession.h"
#include "ReplayOutputDev.h"

#include "Core/Exception.h"
#include "Core/IO/FileStream.h"
#include "Core/Log.h"
#include "Drawing/ImageEncodingProperties.h"
#include "PrintJob.h"
#include "raster/BitmapOutputContext.h"
#include "raster/MultiframeOutputContext.h"

#include "PDFDoc.h"
#include "goo/GooString.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace PdfRender {

namespace {

// Page units of the bitmap contexts: 1/96 inch.
constexpr double kUnitsPerInch = 96.0;

// The library logs its own exceptions; the tool reports failures itself and
// shows the library's lines only with -verbose.
class ToolLogSink : public Core::LogSink {
public:
    explicit ToolLogSink(bool showA) : show(showA) {}
    void write(int severity, const Core::String& text) override {
        if (show && severity != Core::Log::Trace) {
            std::fprintf(stderr, "plenzo-pdfrender: library: %s\n", text.toUtf8().c_str());
        }
    }

private:
    bool show;
};

Drawing::ImageEncodingProperties encodingProperties(const RenderOptions& options, PDFDoc& doc,
                                                    int firstPage) {
    Drawing::ImageEncodingProperties p;
    p.resolutionX = static_cast<float>(options.resolutionX);
    p.resolutionY = static_cast<float>(options.resolutionY);
    p.zoom = static_cast<float>(options.zoom);
    p.transparentBackground = options.transparent;
    p.jpegQuality = options.jpegQuality;
    p.tiffCompression = options.tiffCompression;
    p.smoothing =
        Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing, options.antialias};
    if (options.scaleTo > 0 || options.scaleToX >= 0 || options.scaleToY >= 0) {
        // One target size for the whole run: the context resamples every page
        // to it. A side given as 0 follows the first page's aspect ratio.
        double w = 0.0;
        double h = 0.0;
        pageSizeUnits(doc, firstPage, options.useCropBox, kUnitsPerInch, w, h);
        const double aspect = (w > 0.0 && h > 0.0) ? w / h : 1.0;
        double tx = options.scaleToX;
        double ty = options.scaleToY;
        if (options.scaleTo > 0) {
            // The longer side gets the size.
            tx = aspect >= 1.0 ? options.scaleTo : 0.0;
            ty = aspect >= 1.0 ? 0.0 : options.scaleTo;
        }
        if (tx > 0 && ty <= 0) {
            ty = std::max(1.0, std::round(tx / aspect));
        } else if (ty > 0 && tx <= 0) {
            tx = std::max(1.0, std::round(ty * aspect));
        }
        if (tx > 0 && ty > 0) {
            p.targetWidth = static_cast<float>(tx);
            p.targetHeight = static_cast<float>(ty);
        }
    }
    return p;
}

std::vector<int> selectedPages(const RenderOptions& options, int count) {
    std::vector<int> pages;
    const int first = std::max(1, options.firstPage);
    int last = options.lastPage == 0 ? count : std::min(options.lastPage, count);
    if (options.singleFile) {
        last = first;
    }
    for (int page = first; page <= last; ++page) {
        if ((options.oddOnly && page % 2 == 0) || (options.evenOnly && page % 2 == 1)) {
            continue;
        }
        pages.push_back(page);
    }
    return pages;
}

void reportVerbose(const RenderOptions& options, const PopplerSession& session, int pages,
                   const ReplayStats& stats, Reporter& reporter) {
    reporter.info(options.input + ": " + std::to_string(pages) + " page(s), " +
                  std::to_string(session.errorCount()) + " PDF error(s)");
    for (const std::string& line : session.errors()) {
        reporter.info("  " + line);
    }
    const std::string report = stats.report();
    if (!report.empty()) {
        reporter.info("drawn through the interface with these approximations and routes:\n" +
                      report);
    }
}

} // namespace

Reporter::Reporter(const RenderOptions& options)
    : quiet(options.quiet), terminal(isatty(STDERR_FILENO) != 0) {}

void Reporter::error(const std::string& text) {
    endProgress();
    if (!quiet) {
        std::fprintf(stderr, "plenzo-pdfrender: %s\n", text.c_str());
    }
}

void Reporter::info(const std::string& text) {
    endProgress();
    if (!quiet) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void Reporter::progress(int done, int total, int page) {
    if (quiet || !terminal) {
        return;
    }
    std::fprintf(stderr, "\rpage %d of %d (document page %d)   ", done, total, page);
    std::fflush(stderr);
    progressShown = true;
}

void Reporter::endProgress() {
    if (progressShown) {
        std::fputc('\n', stderr);
        progressShown = false;
    }
}

int renderDocument(const RenderOptions& options, Reporter& reporter) {
    Core::Log::setSink(std::make_shared<ToolLogSink>(options.verbose));
    PopplerSession session;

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
        const int code = doc->getErrorCode();
        reporter.error(options.input + ": " + openErrorText(code));
        return code == errEncrypted ? ExitPermission : ExitInputError;
    }
    const int count = doc->getNumPages();
    if (count <= 0) {
        reporter.error(options.input + ": the document has no pages");
        return ExitInputError;
    }
    if (options.firstPage > count) {
        reporter.error("the first page (" + std::to_string(options.firstPage) +
                       ") is after the last page of the document (" + std::to_string(count) + ")");
        return ExitUsage;
    }
    const std::vector<int> pages = selectedPages(options, count);
    if (pages.empty()) {
        reporter.error("no page is selected");
        return ExitUsage;
    }
    if (options.print) {
        ReplayStats stats;
        const int code = printPages(options, *doc, pages, stats, reporter);
        if (options.verbose) {
            reportVerbose(options, session, static_cast<int>(pages.size()), stats, reporter);
        }
        return code;
    }

    const Drawing::ImageEncodingProperties properties =
        encodingProperties(options, *doc, pages.front());
    ReplaySettings settings;
    settings.unitsPerInch = kUnitsPerInch;
    settings.pixelsPerUnitX = options.resolutionX / kUnitsPerInch * options.zoom / 100.0;
    settings.pixelsPerUnitY = options.resolutionY / kUnitsPerInch * options.zoom / 100.0;
    settings.antialias = options.antialias;
    // A target size resamples the page: its own pixel size is not written.
    settings.wholePixelPages = !(properties.targetWidth > 0.0f);

    int result = ExitOk;
    ReplayStats stats;
    try {
        auto pageStream = Core::makeSmart<PageFileStream>();
        Core::SmartPtr<Drawing::IOutputContext> context;
        const Core::String mime = Core::String(mimeTypeOf(options.kind));
        if (options.multipage) {
            const std::string name = documentFileName(options);
            try {
                pageStream->open(name);
            } catch (const Core::Exception& e) {
                reporter.error(name + ": cannot be written: " + describe(e));
                return ExitOutputError;
            }
            context =
                Drawing::GDIPLUS::MultiframeOutputContext::create(mime, pageStream, properties);
        } else {
            context = Core::makeSmart<Drawing::GDIPLUS::BitmapOutputContext>(mime, pageStream,
                                                                             properties, -1);
        }
        ReplayOutputDev device(doc.get(), context, settings, stats);
        context->startDocument();
        int done = 0;
        for (const int page : pages) {
            reporter.progress(++done, static_cast<int>(pages.size()), page);
            if (!options.multipage) {
                const std::string name = pageFileName(options, page, count);
                try {
                    pageStream->open(name);
                } catch (const Core::Exception& e) {
                    reporter.error(name + ": cannot be written: " + describe(e));
                    return ExitOutputError;
                }
            }
            double width = 0.0;
            double height = 0.0;
            pageSizeUnits(*doc, page, options.useCropBox, kUnitsPerInch, width, height);
            try {
                doc->displayPage(&device, page, kUnitsPerInch, kUnitsPerInch, 0,
                                 !options.useCropBox, false, false);
                device.finishPage(width, height);
            } catch (const std::exception& e) {
                reporter.error("page " + std::to_string(page) + ": " + describe(e));
                result = ExitRenderError;
            }
            if (!options.multipage) {
                try {
                    pageStream->close();
                } catch (const Core::Exception& e) {
                    reporter.error("page " + std::to_string(page) +
                                   ": the image cannot be written: " + describe(e));
                    return ExitOutputError;
                }
            }
        }
        context->endDocument();
        if (options.multipage) {
            pageStream->close();
        }
    } catch (const std::exception& e) {
        reporter.error("rendering failed: " + describe(e));
        return ExitRenderError;
    }
    reporter.endProgress();

    if (options.verbose) {
        reportVerbose(options, session, static_cast<int>(pages.size()), stats, reporter);
    }
    return result;
}

} // namespace PdfRender
