#include "ThreadHeapPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace PdfRender {

void askHugePagesForThisThreadsHeap() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' allocators lay their memory out otherwise.
    return;
#else
    // glibc gives every thread arena a heap of its own: one mapping of
    // HEAP_MAX_SIZE (twice the largest mapping threshold, 64 MiB on 64-bit
    // systems), aligned to its size, opened up as the arena grows (the
    // client grows it in one step, see main.cpp). A small block of the
    // thread's finds it. The main arena grows the program break instead and
    // lies below it: a thread served from it is left alone.
    constexpr std::uintptr_t kHeapSize = std::uintptr_t{64} << 20;
    void* probe = std::malloc(64);
    if (probe == nullptr) {
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    if (address <= reinterpret_cast<std::uintptr_t>(sbrk(0))) {
        return;
    }
    // The heap's unused part is mapped without access; the advice covers it
    // as it opens up.
    madvise(reinterpret_cast<void*>(address & ~(kHeapSize - 1)), kHeapSize, MADV_HUGEPAGE);
#endif
}

} // namespace PdfRender
