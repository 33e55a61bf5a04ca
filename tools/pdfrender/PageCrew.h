#pragma once

#include "PageSchedule.h"
#include "PageTimeline.h"
#include "PageWorker.h"
#include "RenderOptions.h"
#include "WorkGauge.h"

#include "platform/EncoderThreadLoan.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PDFDoc;

namespace PdfRender {

class Reporter;

// The threads of one document's run, -j of them, the calling thread the
// first. The others start before the calling thread opens the document and
// open their own copy meanwhile (each worker needs one: a PDFDoc belongs to
// one thread), so that the opening is not paid twice before their first
// page; one that learns before opening that the document has too few pages
// for it does not open it. A thread with a document draws pages until none
// is left; then it, and a thread without one from the start, is lent to the
// encoders, so that the pages still being saved compress their bands on
// every idle thread, until the last page is handed in.
class PageCrew {
public:
    // Starts threads - 1 threads.
    PageCrew(const RenderOptions& options, int threads, PageTimeline& timeline);
    // Joins the threads; a run that never began is called off first.
    ~PageCrew();
    PageCrew(const PageCrew&) = delete;
    PageCrew& operator=(const PageCrew&) = delete;

    // Draws the run's pages (selection, on at most workers threads) on every
    // thread, the calling one on doc, and returns once every page was handed
    // in and every thread is done.
    void draw(const PageRun& run, std::unique_ptr<PDFDoc> doc, const std::vector<int>& selection,
              int workers, PageSchedule& schedule, Reporter& reporter);

    // The slot's worker, null when it drew nothing or could not start.
    const std::vector<std::unique_ptr<PageWorker>>& workers() const { return crew; }
    int threadCount() const { return threads; }
    int mostAtWork() const { return gauge.highest(); }
    std::size_t bandPiecesOfIdleThreads() const { return lentPieces; }

private:
    void begin(const PageRun* run, const std::vector<int>* selection, PageSchedule* schedule,
               int workers);
    // Whether the slot may draw: false once the pages are known to be
    // fewer than the workers before it.
    bool mayDraw(int slot);
    void runOther(int slot);
    void work(int slot, std::unique_ptr<PDFDoc> own, Reporter* reporter);
    void joinOthers();

    const RenderOptions& options;
    PageTimeline& timeline;
    const int threads;
    std::vector<std::unique_ptr<PageWorker>> crew;
    std::vector<std::thread> others;
    std::mutex mutex;
    std::condition_variable decidedChanged;
    bool decided = false;
    const PageRun* pageRun = nullptr; // null: the run was called off
    const std::vector<int>* pages = nullptr;
    PageSchedule* pageSchedule = nullptr;
    int drawingWorkers = 0;
    std::atomic<int> drawing;
    Gdiplus::EncoderThreadLoan loan;
    WorkGauge gauge;
    std::size_t lentPieces = 0;
};

} // namespace PdfRender
