#pragma once

#include "PageWorker.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace PdfRender {

// Hands the pages of a run to workers from one counter and takes their
// outcomes back in page order: whichever worker finishes the page that is
// next in order passes it, and every later page already finished, to the
// writer, one writer call at a time. With a window, no page is handed out
// more than that many pages ahead of the writer (each finished page waiting
// for it holds a page of pixels).
class PageSchedule {
public:
    // writer: called in page order with the index and outcome of each page;
    // false stops the run (no further page is handed out, and outcomes that
    // arrive later are dropped unwritten).
    using Writer = std::function<bool(int index, PageOutcome& outcome)>;

    PageSchedule(int pages, int window, Writer writer);

    // The index of the next page to draw, or nothing when every page was
    // handed out or the run stopped.
    std::optional<int> next();
    // The outcome of a page handed out by next.
    void finish(int index, PageOutcome outcome);
    bool stopped() const;

private:
    const int pages;
    const int window; // 0: no bound
    Writer writer;
    mutable std::mutex mutex;
    std::condition_variable advanced;
    int handedOut = 0;
    int written = 0; // pages before this one went to the writer
    bool writing = false;
    bool stop = false;
    std::vector<std::optional<PageOutcome>> finished;
};

} // namespace PdfRender
