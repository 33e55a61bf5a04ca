#include "DocumentRenderer.h"

#include "FailureText.h"
#include "OutputNaming.h"
#include "PageFileStream.h"
#include "PageSchedule.h"
#include "PageSize.h"
#include "PageWorker.h"
#include "PopplerSession.h"
#include "PrintJob.h"
#include "ReplayOutputDev.h"

#include "Drawing/ImageEncodingProperties.h"
#include "raster/MultiframeOutputContext.h"

#include "ErrorCodes.h"
#include "PDFDoc.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace PdfRender {

namespace {

// Page units of the bitmap contexts: 1/96 inch.
constexpr double kUnitsPerInch = 96.0;

Drawing::ImageEncodingProperties encodingProperties(const RenderOptions& options, PDFDoc& doc,
                                                    int firstPage) {
    Drawing::ImageEncodingProperties p;
    p.resolutionX = static_cast<float>(options.resolutionX);
    p.resolutionY = static_cast<float>(options.resolutionY);
    p.zoom = static_cast<float>(options.zoom);
    p.transparentBackground = options.transparent;
    p.jpegQuality = options.jpegQuality;
    p.tiffCompression = Tools::encodingSetting(options.tiffCompression);
    p.smoothing = Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                           Tools::drawingPropertyValue(options.antialias)};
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

int workerCount(const RenderOptions& options) {
    if (options.jobs > 0) {
        return options.jobs;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(std::min(online, 256L)) : 1;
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

int renderDocument(const RenderOptions& options, PopplerSession& session, Reporter& reporter) {
    session.clear();
    int openError = 0;
    std::unique_ptr<PDFDoc> doc = openDocument(options, openError);
    if (!doc) {
        reporter.error(options.input + ": " + openErrorText(openError));
        return openError == errEncrypted ? ExitPermission : ExitInputError;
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
        // One print job takes its pages in order through one context.
        ReplayStats stats;
        const int code = printPages(options, *doc, pages, stats, reporter);
        if (options.verbose) {
            reportVerbose(options, session, static_cast<int>(pages.size()), stats, reporter);
        }
        return code;
    }

    PageRun run;
    run.options = options;
    run.pageCount = count;
    run.properties = encodingProperties(options, *doc, pages.front());
    run.settings.unitsPerInch = kUnitsPerInch;
    run.settings.pixelsPerUnitX = options.resolutionX / kUnitsPerInch * options.zoom / 100.0;
    run.settings.pixelsPerUnitY = options.resolutionY / kUnitsPerInch * options.zoom / 100.0;
    run.settings.antialias = Tools::drawingPropertyValue(options.antialias);
    // A target size resamples the page: its own pixel size is not written.
    run.settings.wholePixelPages = !(run.properties.targetWidth > 0.0f);

    const int total = static_cast<int>(pages.size());
    const int workers = std::max(1, std::min(workerCount(options), total));

    // A multi-page file: one stream and one frame writer, fed in page order.
    Core::SmartPtr<PageFileStream> documentStream;
    Core::SmartPtr<Drawing::GDIPLUS::MultiframeOutputContext> frames;
    if (options.multipage) {
        documentStream = Core::makeSmart<PageFileStream>();
        try {
            documentStream->open(documentFileName(options));
        } catch (const WriteFailure& failure) {
            reporter.error(failure.what());
            return ExitOutputError;
        }
        frames = Core::makeSmart<Drawing::GDIPLUS::MultiframeOutputContext>(
            Core::String(mimeTypeOf(options.kind)), documentStream, run.properties);
        frames->startDocument();
    }
    int framesWritten = 0;

    int result = ExitOk;
    auto failWrite = [&](const std::string& message) {
        reporter.error(message);
        result = ExitOutputError;
        return false;
    };
    // Runs in page order, on one thread at a time.
    auto write = [&](int index, PageOutcome& outcome) -> bool {
        const int page = pages[static_cast<std::size_t>(index)];
        reporter.progress(index + 1, total, page);
        session.add(outcome.pdfErrorCount, outcome.pdfErrors);
        if (outcome.writeFailure) {
            return failWrite(outcome.writeFailure->what());
        }
        if (!outcome.renderError.empty()) {
            reporter.error(outcome.renderError);
            result = ExitRenderError;
            return true;
        }
        try {
            if (frames.get() != nullptr) {
                frames->addFrame(outcome.frame);
                ++framesWritten;
            } else {
                outcome.output.commit();
            }
        } catch (const WriteFailure& failure) {
            return failWrite(failure.what());
        } catch (const std::exception& e) {
            if (documentStream.get() != nullptr && documentStream->failure()) {
                return failWrite(documentStream->failure()->what());
            }
            reporter.error("page " + std::to_string(page) + ": " + describe(e));
            result = ExitRenderError;
        }
        return true;
    };
    // Frames wait for the writer with a page of pixels each: a few per worker.
    PageSchedule schedule(total, options.multipage ? 2 * workers : 0, write);

    std::vector<std::unique_ptr<PageWorker>> crew(static_cast<std::size_t>(workers));
    auto work = [&](std::size_t slot, std::unique_ptr<PDFDoc> own) {
        try {
            crew[slot] = std::make_unique<PageWorker>(run, std::move(own));
        } catch (const std::exception& e) {
            // The other workers take its pages.
            if (slot == 0) {
                reporter.error(describe(e));
            }
            return;
        }
        while (const std::optional<int> index = schedule.next()) {
            schedule.finish(*index, crew[slot]->render(pages[static_cast<std::size_t>(*index)]));
        }
    };
    {
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(workers - 1));
        for (int slot = 1; slot < workers; ++slot) {
            threads.emplace_back(work, static_cast<std::size_t>(slot), nullptr);
        }
        // The calling thread is the first worker, on the document it opened.
        work(0, std::move(doc));
        for (std::thread& t : threads) {
            t.join();
        }
    }
    if (crew[0] == nullptr && result == ExitOk && !schedule.stopped()) {
        return ExitRenderError;
    }
    if (frames.get() != nullptr && result != ExitOutputError) {
        try {
            frames->endDocument();
            frames.reset();
            PendingOutput file = documentStream->finish();
            if (framesWritten > 0) {
                file.commit();
            }
        } catch (const WriteFailure& failure) {
            failWrite(failure.what());
        } catch (const std::exception& e) {
            if (documentStream->failure()) {
                failWrite(documentStream->failure()->what());
            } else {
                reporter.error("the multi-page file cannot be finished: " + describe(e));
                result = ExitRenderError;
            }
        }
    }
    reporter.endProgress();

    if (options.verbose) {
        ReplayStats stats;
        for (const std::unique_ptr<PageWorker>& worker : crew) {
            if (worker) {
                stats.add(worker->stats());
            }
        }
        reportVerbose(options, session, total, stats, reporter);
    }
    return result;
}

} // namespace PdfRender
