#pragma once

#include <atomic>

namespace PdfRender {

// What the threads of a run have at work at once: page workers drawing or
// handing in a page, and idle workers compressing bands of pages that others
// save. Counted so that -verbose (and the tests) can show that -j N never
// has more than N threads at work.
class WorkGauge {
public:
    void enter() {
        const int now = atWork.fetch_add(1, std::memory_order_relaxed) + 1;
        int seen = most.load(std::memory_order_relaxed);
        while (now > seen && !most.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
    }
    void leave() { atWork.fetch_sub(1, std::memory_order_relaxed); }
    int highest() const { return most.load(std::memory_order_relaxed); }

private:
    std::atomic<int> atWork{0};
    std::atomic<int> most{0};
};

} // namespace PdfRender
