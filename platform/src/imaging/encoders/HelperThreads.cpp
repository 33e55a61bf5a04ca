/*
 * Runs encoder jobs from one first-in, first-out queue. submit queues a job and signals queued_;
 * the process's own helpers (serve), lent threads (lend) and waiting savers (wait) take jobs from
 * the front, and each completion signals finished_. One mutex guards the queue, the counters and
 * the flags, and is released while a job runs.
 */
#include "imaging/encoders/HelperThreads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace Gdiplus::Encoders {
namespace {

// More than a page's bands ever keep busy.
constexpr unsigned maxThreads = 64;

// "8" gives 8 and "200" is capped to 64; unset, empty, "0" or "4x" give 1.
unsigned fromEnvironment() {
    const char* text = std::getenv("PLENZO_ENCODER_THREADS");
    if (text == nullptr) {
        return 1;
    }
    char* end = nullptr;
    const unsigned long n = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && n >= 1
               ? static_cast<unsigned>(std::min<unsigned long>(n, maxThreads))
               : 1;
}

std::atomic<unsigned>& threadSetting() {
    // Initialised at the first get or set, so later changes to the environment have no effect.
    static std::atomic<unsigned> setting{fromEnvironment()};
    return setting;
}

} // namespace

unsigned encoderThreads() {
    return threadSetting().load(std::memory_order_relaxed);
}

void setEncoderThreads(unsigned count) {
    threadSetting().store(std::clamp(count, 1u, maxThreads), std::memory_order_relaxed);
}

HelperThreads& HelperThreads::process() {
    static HelperThreads threads;
    return threads;
}

HelperThreads& HelperThreads::atLeast(unsigned count) {
    HelperThreads& threads = process();
    // count includes the calling thread: 4 asks for 3 helpers, 0 and 1 for none.
    threads.grow(count > 0 ? count - 1 : 0);
    return threads;
}

HelperThreads::~HelperThreads() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    // Joined without the lock, which serve needs to wake and return.
    for (std::thread& t : helpers_) {
        t.join();
    }
}

void HelperThreads::grow(unsigned helpers) {
    const std::lock_guard<std::mutex> lock(mutex_);
    while (helpers_.size() < helpers) {
        helpers_.emplace_back([this] { serve(); });
    }
}

void HelperThreads::submit(HelperJob& job) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // done_ starts true, so waiting for a job never submitted returns at once; clearing it
        // here lets a job be reused.
        job.done_ = false;
        queue_.push_back(&job);
        ++submitted_;
    }
    queued_.notify_one();
}

// Expects lock held and returns with it held. After done_ is set and the lock released, the job's
// owner may destroy it.
void HelperThreads::runLocked(HelperJob& job, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    job.run();
    lock.lock();
    job.done_ = true;
    finished_.notify_all();
}

void HelperThreads::wait(HelperJob& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!job.done_) {
        if (!queue_.empty()) {
            HelperJob* next = queue_.front();
            queue_.pop_front();
            runLocked(*next, lock);
        } else {
            // With the queue empty, another thread has already taken this job, so its completion
            // will signal finished_.
            finished_.wait(lock);
        }
    }
}

std::size_t HelperThreads::submitted() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return submitted_;
}

std::size_t HelperThreads::runByOwnHelpers() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return runByOwn_;
}

std::size_t HelperThreads::runByLentThreads() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return runByLent_;
}

unsigned HelperThreads::idleLent() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return idleLent_;
}

void HelperThreads::lend(HelperLoan& loan, const std::function<void(bool running)>& running) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idleLent_;
        queued_.wait(lock, [&] { return stopping_ || loan.closed_ || !queue_.empty(); });
        --idleLent_;
        // Closing takes precedence over queued jobs; those are left to helpers or to the savers
        // waiting for them.
        if (stopping_ || loan.closed_) {
            return;
        }
        HelperJob* job = queue_.front();
        queue_.pop_front();
        ++runByLent_;
        lock.unlock();
        if (running) {
            running(true);
        }
        job->run();
        if (running) {
            running(false);
        }
        lock.lock();
        // Set after running(false), so a waiter cannot see the job done before the callback has
        // returned.
        job->done_ = true;
        finished_.notify_all();
    }
}

void HelperThreads::close(HelperLoan& loan) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        loan.closed_ = true;
    }
    // Helpers and other loans sleep on the same condition, so waking just one thread could miss
    // this loan's.
    queued_.notify_all();
}

void HelperThreads::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        HelperJob* job = queue_.front();
        queue_.pop_front();
        ++runByOwn_;
        runLocked(*job, lock);
    }
}

} // namespace Gdiplus::Encoders
