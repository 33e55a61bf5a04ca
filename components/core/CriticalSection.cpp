/*
 * A recursive lock: the thread holding it may lock again, and must unlock as many times as it
 * locked.
 */
#include "Core/Threading.h"

#include <mutex>

namespace Core::Threading {

struct CriticalSection::State {
    std::recursive_mutex mutex;
};

CriticalSection::CriticalSection() : state(std::make_unique<State>()) {}

CriticalSection::~CriticalSection() = default;

void CriticalSection::lock() {
    state->mutex.lock();
}

void CriticalSection::unlock() {
    state->mutex.unlock();
}

} // namespace Core::Threading
