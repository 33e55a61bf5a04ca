#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace PdfRender {

// With PLENZO_PAGE_TIMES in the environment, when each thread opened its
// document and drew each page, in milliseconds from the start of the
// document's run, printed on standard error at its end as lines
// "time WHAT FROM TO thread SLOT" (bench/pdf/page-makespan.py reads them to
// find the serial part and the best schedule). Without it, nothing is kept.
class PageTimeline {
public:
    PageTimeline();

    // Milliseconds since the run began.
    double now() const;
    // What ran from `from` until now on the thread of slot.
    void note(std::string what, double from, int slot);
    void print();

private:
    struct Line {
        std::string what;
        double from;
        double to;
        int slot;
    };
    const bool on;
    const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::vector<Line> lines;
};

} // namespace PdfRender
