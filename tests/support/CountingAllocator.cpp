/*
 * Replaces the global operator new and delete with versions that keep a running total, a peak and
 * a largest size in three atomics. Each new form ends in countedAllocate, which stores the size
 * ahead of the block, and each delete form ends in countedFree, which reads it back to lower the
 * total. The two must stay paired, since countedFree steps back over a header that it expects to
 * find.
 */
#include "support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> largest{0};

// Each block carries its size in front, kept at the alignment malloc gives.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Lock-free maximum: a failed exchange reloads seen, so with value 150 and a mark another thread
// moved from 100 to 120 it retries, and at 200 it stops.
void raiseTo(std::atomic<std::size_t>& mark, std::size_t value) noexcept {
    std::size_t seen = mark.load();
    while (value > seen && !mark.compare_exchange_weak(seen, value)) {
    }
}

void* countedAllocate(std::size_t size) noexcept {
    // Adding the header to a larger size would wrap round to a tiny block.
    if (size > SIZE_MAX - kHeader) {
        return nullptr;
    }
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        return nullptr;
    }
    *static_cast<std::size_t*>(block) = size;
    raiseTo(largest, size);
    // fetch_add returns the total before this block, hence the added size.
    raiseTo(peak, live.fetch_add(size) + size);
    return static_cast<char*>(block) + kHeader;
}

void countedFree(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    void* block = static_cast<char*>(p) - kHeader;
    live.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* allocateOrThrow(std::size_t size) {
    if (void* p = countedAllocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

namespace TestSupport::CountingAllocator {

std::size_t liveBytes() {
    return live.load();
}

std::size_t peakBytes() {
    return peak.load();
}

void resetPeak() {
    peak.store(live.load());
}

std::size_t largestAllocation() {
    return largest.load();
}

void resetLargest() {
    largest.store(0);
}

} // namespace TestSupport::CountingAllocator

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocate(size);
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    countedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    countedFree(p);
}
