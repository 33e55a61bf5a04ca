/*
 * Collects timed spans into one list under a mutex and prints them together; the environment is
 * looked up once, at construction, and later calls test that constant flag.
 */
#include "PageTimeline.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace PdfRender {

PageTimeline::PageTimeline() : on(std::getenv("PLENZO_PAGE_TIMES") != nullptr) {}

double PageTimeline::now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin)
        .count();
}

void PageTimeline::note(std::string what, double from, int slot) {
    if (!on) {
        return;
    }
    // The end is read before the lock, so waiting for another thread's note does not lengthen the
    // span.
    const double to = now();
    const std::lock_guard<std::mutex> lock(mutex);
    lines.push_back({std::move(what), from, to, slot});
}

void PageTimeline::print() {
    if (!on) {
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    for (const Line& line : lines) {
        std::fprintf(stderr, "time %s %.3f %.3f thread %d\n", line.what.c_str(), line.from, line.to,
                     line.slot);
    }
}

} // namespace PdfRender
