// A worker's own malloc heap is open to transparent huge pages once it asks:
// the kernel says so for the mapping that holds the worker's blocks. Where
// the system gives no huge pages, or under a sanitizer's allocator, there is
// nothing to see.
#include "ThreadHeapPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace PdfRender {
namespace {

bool hugePagesOnRequest() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[madvise]") != std::string::npos;
}

// "THPeligible" of the mapping of /proc/self/smaps that holds address.
std::optional<bool> hugePageEligible(std::uintptr_t address) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= address && address < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) {
            return line.find('1') != std::string::npos;
        }
    }
    return std::nullopt;
}

TEST(ThreadHeapPages, AWorkersHeapTakesHugePagesOnceItAsks) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator";
#endif
    if (!hugePagesOnRequest()) {
        GTEST_SKIP() << "transparent huge pages are not given on request here";
    }
    std::optional<bool> eligible;
    std::thread worker([&eligible] {
        askHugePagesForThisThreadsHeap();
        // Blocks small enough to come from the arena, not mappings of their
        // own, and enough of them to open up more of the heap than a huge
        // page (the tool opens it up whole at once).
        std::vector<void*> blocks;
        for (int i = 0; i < 40; ++i) {
            blocks.push_back(std::malloc(100000));
        }
        eligible = hugePageEligible(reinterpret_cast<std::uintptr_t>(blocks.back()));
        for (void* block : blocks) {
            std::free(block);
        }
    });
    worker.join();
    ASSERT_TRUE(eligible.has_value());
    EXPECT_TRUE(*eligible);
}

} // namespace
} // namespace PdfRender
