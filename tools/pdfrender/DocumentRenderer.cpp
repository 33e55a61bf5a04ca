/*
 * Turns one PDF document into image files or a print job and reduces everything that happens to
 * one exit code. The options are first worked out into a page list and a set of drawing properties
 * that hold for the whole run. Worker threads then draw the pages, while a writer takes the
 * results in page order and either commits one file per page or adds frames to a shared multi-page
 * file. Printing leaves this path early and draws on the calling thread. Messages go through one
 * reporter, which also ends a progress line before other text is printed.
 */
#include "DocumentRenderer.h"

#include "FailureText.h"
#include "FontRegistry.h"
#include "OutputNaming.h"
#include "PageCrew.h"
#include "PageFileStream.h"
#include "PageSchedule.h"
#include "PageSize.h"
#include "PageTimeline.h"
#include "PageWorker.h"
#include "PopplerSession.h"
#include "PrintJob.h"
#include "ReplayOutputDev.h"

#include "Drawing/ImageEncodingProperties.h"
#include "raster/MultiframeOutputContext.h"

#include "platform/EncoderThreadLoan.h"

#include "ErrorCodes.h"
#include "PDFDoc.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PdfRender {

namespace {

// Page units of the bitmap contexts: 1/96 inch.
constexpr double kUnitsPerInch = 96.0;

// The target size stays at its default unless a scaling option yields two positive sides. For a
// first page of 600 x 800 units and scaleTo 1000, the aspect is 0.75, so the height becomes 1000
// and the width round(1000 * 0.75) = 750.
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
    // A negative scaleToX or scaleToY counts as not given, while 0 does enter this branch and is
    // derived from the other side.
    if (options.scaleTo > 0 || options.scaleToX >= 0 || options.scaleToY >= 0) {
        // One target size for the whole run: the context resamples every page
        // to it. A side given as 0 follows the first page's aspect ratio.
        double w = 0.0;
        double h = 0.0;
        pageSizeUnits(doc, firstPage, options.useCropBox, kUnitsPerInch, w, h);
        // Only the ratio of the two sides is used, so the unit they are measured in cancels out. A
        // page without a usable size counts as square, which also keeps the divisions below away
        // from zero.
        const double aspect = (w > 0.0 && h > 0.0) ? w / h : 1.0;
        double tx = options.scaleToX;
        double ty = options.scaleToY;
        // scaleTo wins over scaleToX and scaleToY: both are overwritten here, and the shorter side
        // is set to 0 so that the next step derives it.
        if (options.scaleTo > 0) {
            // The longer side gets the size.
            tx = aspect >= 1.0 ? options.scaleTo : 0.0;
            ty = aspect >= 1.0 ? 0.0 : options.scaleTo;
        }
        // The lower bound of 1 keeps a very long or very thin page from rounding to a side of 0.
        // With tx = 1000 and an aspect of 2, ty becomes 500.
        if (tx > 0 && ty <= 0) {
            ty = std::max(1.0, std::round(tx / aspect));
        } else if (ty > 0 && tx <= 0) {
            tx = std::max(1.0, std::round(ty * aspect));
        }
        // When both sides are still 0 or negative no target is set, and pageRunFor then keeps
        // whole-pixel pages.
        if (tx > 0 && ty > 0) {
            p.targetWidth = static_cast<float>(tx);
            p.targetHeight = static_cast<float>(ty);
        }
    }
    return p;
}

// Page numbers count from 1, and a first page below that is raised to 1. The result may be empty.
// With firstPage 2, lastPage 0, oddOnly and 5 pages it is 3 and 5.
std::vector<int> selectedPages(const RenderOptions& options, int count) {
    std::vector<int> pages;
    const int first = std::max(1, options.firstPage);
    // A lastPage of 0 means up to the end, and one beyond the document is cut to its last page.
    int last = options.lastPage == 0 ? count : std::min(options.lastPage, count);
    // The odd and even filters still apply to this single page, so oddOnly with first page 2
    // selects nothing.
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

// The limit of 256 holds only for the detected processor count; an explicit jobs value is taken as
// it is. If sysconf fails it returns -1, and one worker is used.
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

// The progress line has no newline of its own, so it is ended first or the message would be
// appended to it. Quiet silences errors too, which leaves the exit code as the only sign of
// failure.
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
    // The carriage return rewrites the same line, and the trailing spaces cover what a slightly
    // longer earlier text left behind.
    std::fprintf(stderr, "\rpage %d of %d (document page %d)   ", done, total, page);
    std::fflush(stderr);
    progressShown = true;
}

// Does nothing when no progress line is open, so it can be called before any message and again at
// the end of the run.
void Reporter::endProgress() {
    if (progressShown) {
        std::fputc('\n', stderr);
        progressShown = false;
    }
}

namespace {

// The document opened and its pages selected, or the exit code of why not.
struct SelectedPages {
    // Null when opening failed. renderDocument later moves it to the crew, while the page list
    // stays here.
    std::unique_ptr<PDFDoc> doc;
    int count = 0;          // pages in the document
    std::vector<int> pages; // those to render, in order
    int code = ExitOk;
};

// Each check relies on the one before it. When code is ExitOk, doc is set and pages holds at least
// one page, which renderDocument needs for pages.front().
SelectedPages openAndSelect(const RenderOptions& options, Reporter& reporter) {
    SelectedPages selected;
    int openError = 0;
    selected.doc = openDocument(options, openError);
    if (!selected.doc) {
        reporter.error(options.input + ": " + openErrorText(openError));
        selected.code = openError == errEncrypted ? ExitPermission : ExitInputError;
        return selected;
    }
    selected.count = selected.doc->getNumPages();
    if (selected.count <= 0) {
        reporter.error(options.input + ": the document has no pages");
        selected.code = ExitInputError;
        return selected;
    }
    // Tested before the selection so that the user gets the actual page numbers instead of the
    // general message for an empty selection.
    if (options.firstPage > selected.count) {
        reporter.error("the first page (" + std::to_string(options.firstPage) +
                       ") is after the last page of the document (" +
                       std::to_string(selected.count) + ")");
        selected.code = ExitUsage;
        return selected;
    }
    selected.pages = selectedPages(options, selected.count);
    if (selected.pages.empty()) {
        reporter.error("no page is selected");
        selected.code = ExitUsage;
    }
    return selected;
}

// What every worker draws with: the context's properties and the replay's
// scale, the same for all pages of the run.
PageRun pageRunFor(const RenderOptions& options, PDFDoc& doc, int count, int firstPage) {
    PageRun run;
    run.options = options;
    run.pageCount = count;
    run.properties = encodingProperties(options, doc, firstPage);
    run.settings.unitsPerInch = kUnitsPerInch;
    // Device pixels per page unit, with zoom in percent. At 192 dpi and zoom 50 this is 192 / 96 *
    // 50 / 100 = 1 pixel per unit.
    run.settings.pixelsPerUnitX = options.resolutionX / kUnitsPerInch * options.zoom / 100.0;
    run.settings.pixelsPerUnitY = options.resolutionY / kUnitsPerInch * options.zoom / 100.0;
    run.settings.antialias = Tools::drawingPropertyValue(options.antialias);
    // A target size resamples the page: its own pixel size is not written.
    run.settings.wholePixelPages = !(run.properties.targetWidth > 0.0f);
    return run;
}

// Takes the drawn pages in page order, on one thread at a time: commits each
// page's file, or adds its frame to the one multi-page file, and keeps the
// run's exit code. The first output that cannot be written stops the run.
class OrderedWriter {
public:
    // Keeps references only, so the options, page list, session and reporter must outlive the
    // writer.
    OrderedWriter(const RenderOptions& optionsA, const std::vector<int>& pagesA,
                  PopplerSession& sessionA, Reporter& reporterA)
        : options(optionsA), pages(pagesA), session(sessionA), reporter(reporterA) {}

    // The multi-page file, when the options ask for one; false when it
    // cannot be written.
    bool open(const Drawing::ImageEncodingProperties& properties) {
        // frames stays null in this case, and write() and finish() take that as the sign that each
        // page has its own file.
        if (!options.multipage) {
            return true;
        }
        documentStream = Core::makeSmart<PageFileStream>();
        try {
            documentStream->open(documentFileName(options));
        } catch (const WriteFailure& failure) {
            return failWrite(failure.what());
        }
        frames = Core::makeSmart<Drawing::GDIPLUS::MultiframeOutputContext>(
            Core::String(mimeTypeOf(options.kind)), documentStream, properties);
        frames->startDocument();
        return true;
    }

    // The page at index of the selection; false stops the run.
    bool write(int index, PageOutcome& outcome) {
        // The index is a position in the selection, not a page number: with pages 3 and 5
        // selected, index 1 is page 5.
        const int page = pages[static_cast<std::size_t>(index)];
        reporter.progress(index + 1, static_cast<int>(pages.size()), page);
        // Added before the outcome is judged, so that the PDF errors of a page that failed are
        // reported as well.
        session.add(outcome.pdfErrorCount, outcome.pdfErrors);
        if (outcome.writeFailure) {
            return failWrite(outcome.writeFailure->what());
        }
        // A page that could not be drawn is left out but does not end the run; the remaining pages
        // are still written and the exit code remembers the failure.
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
            // An exception from the frame writer may really come from the stream beneath it. The
            // failure the stream recorded decides whether this is an unwritable output, which
            // stops the run, or a failure of this page alone.
            if (documentStream.get() != nullptr && documentStream->failure()) {
                return failWrite(documentStream->failure()->what());
            }
            reporter.error("page " + std::to_string(page) + ": " + describe(e));
            result = ExitRenderError;
        }
        return true;
    }

    // Ends the multi-page file, kept only when a frame went into it.
    void finish() {
        // After an output error the multi-page file is neither finished nor committed.
        if (frames.get() == nullptr || result == ExitOutputError) {
            return;
        }
        try {
            // The order matters: the frame writer ends the document and is released while its
            // stream is still open, and only then does the stream hand over the pending file.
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

    int exitCode() const { return result; }

private:
    // Replaces an earlier ExitRenderError, so an output failure has the last word. It returns
    // false so that open() and write() can pass the result straight on as their signal to stop.
    bool failWrite(const std::string& message) {
        reporter.error(message);
        result = ExitOutputError;
        return false;
    }

    const RenderOptions& options;
    const std::vector<int>& pages;
    PopplerSession& session;
    Reporter& reporter;
    // A multi-page file: one stream and one frame writer, fed in page order.
    Core::SmartPtr<PageFileStream> documentStream;
    Core::SmartPtr<Drawing::GDIPLUS::MultiframeOutputContext> frames;
    int framesWritten = 0;
    int result = ExitOk;
};

} // namespace

namespace {

// Whatever way a document's run ends, the embedded programs it shared go.
struct EmbeddedProgramsOfTheRun {
    EmbeddedProgramsOfTheRun() = default;
    ~EmbeddedProgramsOfTheRun() { forgetEmbeddedPrograms(); }
    // Not copyable, because the destructor of a copy would forget the shared programs while the
    // run still uses them.
    EmbeddedProgramsOfTheRun(const EmbeddedProgramsOfTheRun&) = delete;
    EmbeddedProgramsOfTheRun& operator=(const EmbeddedProgramsOfTheRun&) = delete;
};

} // namespace

int renderDocument(const RenderOptions& options, PopplerSession& session, Reporter& reporter) {
    // Declared first and therefore destroyed last, after the crew, the document and the writer, on
    // every return path.
    const EmbeddedProgramsOfTheRun programs;
    session.clear();
    // The threads start before the document is opened (a print job takes
    // its pages on this thread alone).
    PageTimeline timeline;
    // Empty for a print job. The code after the print branch may dereference it because that
    // branch always returns.
    std::optional<PageCrew> crew;
    if (!options.print) {
        crew.emplace(options, workerCount(options), timeline);
    }
    const double openFrom = timeline.now();
    SelectedPages selected = openAndSelect(options, reporter);
    timeline.note("open", openFrom, 0);
    if (selected.code != ExitOk) {
        return selected.code;
    }
    const std::vector<int>& pages = selected.pages;
    if (options.print) {
        // One print job takes its pages in order through one context.
        ReplayStats stats;
        const int code = printPages(options, *selected.doc, pages, stats, reporter);
        if (options.verbose) {
            reportVerbose(options, session, static_cast<int>(pages.size()), stats, reporter);
        }
        return code;
    }

    // Needs the document to measure the first selected page, so it must come before the document
    // is moved to the crew.
    const PageRun run = pageRunFor(options, *selected.doc, selected.count, pages.front());
    const int total = static_cast<int>(pages.size());
    // No more workers than pages: 8 threads and 3 pages give 3 workers.
    const int workers = std::max(1, std::min(crew->threadCount(), total));
    OrderedWriter writer(options, pages, session, reporter);
    // Opened before any drawing, so an output path that cannot be written fails without the cost
    // of a page.
    if (!writer.open(run.properties)) {
        return writer.exitCode();
    }
    // Frames wait for the writer with a page of pixels each: a few per worker.
    PageSchedule schedule(
        total, options.multipage ? 2 * workers : 0,
        [&writer](int index, PageOutcome& outcome) { return writer.write(index, outcome); });
    const double drawFrom = timeline.now();
    // The document's ownership passes on here and selected.doc is null afterwards; pages remains
    // valid because it refers to the list in selected.
    crew->draw(run, std::move(selected.doc), pages, workers, schedule, reporter);
    timeline.note("all", drawFrom, 0);
    const std::vector<std::unique_ptr<PageWorker>>& drawn = crew->workers();
    // An empty first slot counts as a render error only if neither the writer nor the schedule
    // already accounts for the end of the run. This return skips finish(), so no multi-page file
    // is committed.
    if (drawn[0] == nullptr && writer.exitCode() == ExitOk && !schedule.stopped()) {
        return ExitRenderError;
    }
    const double finishFrom = timeline.now();
    // Must precede the final exitCode(), since ending the multi-page file can still fail and
    // change the result.
    writer.finish();
    timeline.note("finish", finishFrom, 0);
    reporter.endProgress();
    timeline.print();

    if (options.verbose) {
        ReplayStats stats;
        // Slots without a worker are skipped, and the others are summed into one report for the
        // run.
        for (const std::unique_ptr<PageWorker>& worker : drawn) {
            if (worker) {
                stats.add(worker->stats());
            }
        }
        reportVerbose(options, session, total, stats, reporter);
        reporter.info(
            "threads at work: at most " + std::to_string(crew->mostAtWork()) + " at once of " +
            std::to_string(crew->threadCount()) + "; band pieces compressed by idle workers: " +
            std::to_string(crew->bandPiecesOfIdleThreads()) + ", by the encoders' own threads: " +
            std::to_string(Gdiplus::EncoderThreadLoan::piecesRunByOwnThreads()));
        reporter.info("embedded font programs read in this process: " +
                      std::to_string(embeddedProgramsRead()));
        // These counts run on across documents in the same process; ending a document's run does
        // not reset them.
        const SubstituteCounts substitutes = systemSubstituteCounts();
        if (substitutes.lookups > 0) {
            reporter.info("system fonts for fonts not embedded, in this process: " +
                          std::to_string(substitutes.lookups) + " looked up, " +
                          std::to_string(substitutes.filesRead) + " file(s) read");
        }
    }
    return writer.exitCode();
}

} // namespace PdfRender
