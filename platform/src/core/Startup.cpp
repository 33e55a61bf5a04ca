// Process start-up state and the failure funnel.

#include "core/Api.h"
#include "platform/GdiplusInit.h"

#include <atomic>
#include <cstdlib>

namespace Gdiplus {
namespace {

// Successful start-ups not yet matched by a shutdown; the flat API answers while this is above
// zero.
std::atomic<int> startupCount{0};

Status hookNoop(ULONG_PTR* token) {
    if (token != nullptr) {
        *token = 0;
    }
    return Ok;
}
void unhookNoop(ULONG_PTR) {}

} // namespace

namespace detail {

__attribute__((noinline)) Status failure(Status status) noexcept {
    // Deliberately out of line and side-effect free: a debugger breakpoint here
    // stops at the origin of every failing call.
    asm volatile("" ::: "memory");
    return status;
}

bool isStarted() noexcept {
    return startupCount.load(std::memory_order_acquire) > 0;
}

} // namespace detail

extern "C" {

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                             GdiplusStartupOutput* output) {
    // Every check comes before the count is raised, so a refused start-up needs no matching
    // shutdown.
    if (token == nullptr || input == nullptr) {
        return detail::failure(InvalidParameter);
    }
    if (input->GdiplusVersion < 1 || input->GdiplusVersion > 2) {
        return detail::failure(UnsupportedGdiplusVersion);
    }
    if (input->SuppressBackgroundThread != FALSE) {
        if (output == nullptr) {
            return detail::failure(InvalidParameter);
        }
        output->NotificationHook = &hookNoop;
        output->NotificationUnhook = &unhookNoop;
    }
    // fetch_add returns the count before the addition, so the first start-up gets token 1 and no
    // token is 0 at this point.
    const int previous = startupCount.fetch_add(1, std::memory_order_acq_rel);
    *token = static_cast<ULONG_PTR>(previous + 1);
    return Ok;
}

void WINAPI GdiplusShutdown(ULONG_PTR) {
    int current = startupCount.load(std::memory_order_acquire);
    // A plain decrement could take the count below zero on a surplus shutdown. When the exchange
    // fails, current is reloaded: of two threads racing at 1, one stores 0 and the other sees 0
    // and stops.
    while (current > 0 &&
           !startupCount.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel)) {
    }
}

void* WINGDIPAPI GdipAlloc(size_t size) {
    // malloc(0) may return null, which a caller would take for lack of memory, so one byte is
    // requested instead.
    return std::malloc(size == 0 ? 1 : size);
}

void WINGDIPAPI GdipFree(void* ptr) {
    std::free(ptr);
}
}

} // namespace Gdiplus
