#include "PageSchedule.h"

#include <utility>

namespace PdfRender {

PageSchedule::PageSchedule(int count, int windowPages, Writer write)
    : pages(count), window(windowPages), writer(std::move(write)),
      finished(static_cast<std::size_t>(count)) {}

std::optional<int> PageSchedule::next() {
    std::unique_lock<std::mutex> lock(mutex);
    advanced.wait(lock, [this] {
        return stop || handedOut >= pages || window <= 0 || handedOut < written + window;
    });
    if (stop || handedOut >= pages) {
        return std::nullopt;
    }
    return handedOut++;
}

void PageSchedule::finish(int index, PageOutcome outcome) {
    std::unique_lock<std::mutex> lock(mutex);
    finished[static_cast<std::size_t>(index)] = std::move(outcome);
    if (writing) {
        return; // the worker that writes now takes it in its turn
    }
    writing = true;
    while (written < pages && finished[static_cast<std::size_t>(written)]) {
        PageOutcome current = std::move(*finished[static_cast<std::size_t>(written)]);
        finished[static_cast<std::size_t>(written)].reset();
        const int at = written;
        const bool stopping = stop;
        lock.unlock();
        // Outside the lock: writing a page takes long, and the other workers
        // go on handing in theirs meanwhile.
        const bool goOn = !stopping && writer(at, current);
        {
            // What a dropped page left is removed here, outside the lock too.
            const PageOutcome dropped = std::move(current);
        }
        lock.lock();
        if (!goOn) {
            stop = true;
        }
        ++written;
        advanced.notify_all();
    }
    writing = false;
}

bool PageSchedule::stopped() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return stop;
}

} // namespace PdfRender
