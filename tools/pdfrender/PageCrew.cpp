/*
 * Runs one document's pages over a fixed set of threads. The constructor starts the others, which
 * open their own documents and then wait for begin to publish the run under the mutex. draw makes
 * the calling thread slot 0, and all slots go through work: pages come from the schedule by index,
 * and a slot with none left joins the encoder loan. Called off, the waiting threads return without
 * entering work.
 */
#include "PageCrew.h"

#include "DocumentRenderer.h"
#include "FailureText.h"
#include "PopplerSession.h"
#include "ThreadHeapPages.h"

#include "PDFDoc.h"

#include <exception>
#include <string>
#include <utility>

namespace PdfRender {

PageCrew::PageCrew(const RenderOptions& optionsA, int threadsA, PageTimeline& timelineA)
    : options(optionsA), timeline(timelineA), threads(threadsA),
      crew(static_cast<std::size_t>(threadsA)), drawing(threadsA) {
    others.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int slot = 1; slot < threads; ++slot) {
            others.emplace_back([this, slot] { runOther(slot); });
        }
    } catch (...) {
        // No destructor runs for a constructor that throws: the threads
        // started are called off here.
        begin(nullptr, nullptr, nullptr, 0);
        joinOthers();
        throw;
    }
}

PageCrew::~PageCrew() {
    // After draw this changes nothing, as the first decision stands and the list of threads is
    // already empty.
    begin(nullptr, nullptr, nullptr, 0);
    joinOthers();
}

void PageCrew::joinOthers() {
    for (std::thread& t : others) {
        t.join();
    }
    others.clear();
}

void PageCrew::draw(const PageRun& run, std::unique_ptr<PDFDoc> doc,
                    const std::vector<int>& selection, int workers, PageSchedule& schedule,
                    Reporter& reporter) {
    // The counter is not this crew's own, so the run's share is the difference between two
    // readings, the second taken once the threads are joined.
    const std::size_t lentBefore = Gdiplus::EncoderThreadLoan::piecesRunByLentThreads();
    begin(&run, &selection, &schedule, workers);
    work(0, std::move(doc), &reporter);
    joinOthers();
    lentPieces = Gdiplus::EncoderThreadLoan::piecesRunByLentThreads() - lentBefore;
}

void PageCrew::begin(const PageRun* run, const std::vector<int>* selection, PageSchedule* schedule,
                     int workers) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (decided) {
            return;
        }
        decided = true;
        pageRun = run;
        pages = selection;
        pageSchedule = schedule;
        drawingWorkers = workers;
    }
    decidedChanged.notify_all();
}

bool PageCrew::mayDraw(int slot) {
    const std::lock_guard<std::mutex> lock(mutex);
    // Until the run is decided each slot may go ahead. With 3 workers, slots 0 to 2 draw and slot
    // 3 does not.
    return !decided || (pageRun != nullptr && slot < drawingWorkers);
}

void PageCrew::runOther(int slot) {
    askHugePagesForThisThreadsHeap();
    std::unique_ptr<PDFDoc> own;
    if (mayDraw(slot)) {
        // The main thread's opening reports the document's errors.
        const PopplerSession::ThreadErrors repeated;
        int code = 0;
        const double from = timeline.now();
        // The code is not looked at: a slot left without a document still goes on to work and is
        // lent.
        own = openDocument(options, code);
        timeline.note("open", from, slot);
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        decidedChanged.wait(lock, [this] { return decided; });
        if (pageRun == nullptr) {
            return;
        }
    }
    if (!mayDraw(slot)) {
        // The document may have been opened before the number of workers was known; a surplus slot
        // drops it here.
        own.reset();
    }
    // Surplus slots must pass through work too, because drawing counts down from all threads and
    // the loan closes only at the last.
    work(slot, std::move(own), nullptr);
}

void PageCrew::work(int slot, std::unique_ptr<PDFDoc> own, Reporter* reporter) {
    // Each thread touches only its own element of crew, which was sized in the constructor, so no
    // lock is needed.
    std::unique_ptr<PageWorker>& worker = crew[static_cast<std::size_t>(slot)];
    if (own) {
        try {
            worker = std::make_unique<PageWorker>(*pageRun, std::move(own));
        } catch (const std::exception& e) {
            // The other workers take its pages.
            if (reporter != nullptr) {
                reporter->error(describe(e));
            }
        }
    }
    if (worker) {
        while (const std::optional<int> index = pageSchedule->next()) {
            gauge.enter();
            // The schedule deals in positions, not page numbers: with a selection of 3 and 7,
            // index 1 is page 7.
            const int page = (*pages)[static_cast<std::size_t>(*index)];
            const double from = timeline.now();
            PageOutcome outcome = worker->render(page);
            timeline.note("page " + std::to_string(page), from, slot);
            // Handing in may also write pages that other threads finished, so the gauge counts
            // that time as work.
            pageSchedule->finish(*index, std::move(outcome));
            gauge.leave();
        }
    }
    // Every page was handed out: the last thread to get here has handed in
    // the last page and ends the loan.
    if (drawing.fetch_sub(1) == 1) {
        loan.close();
    } else {
        loan.lend([this](bool running) {
            if (running) {
                gauge.enter();
            } else {
                gauge.leave();
            }
        });
    }
}

} // namespace PdfRender
