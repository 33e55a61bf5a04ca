#pragma once
// Threads that take independent pieces of one encode (the PNG writer's
// bands) off the thread that saves, so that a page that is saved alone
// compresses on the cores that would otherwise idle. What a piece computes
// never depends on which thread runs it: the output is the same bytes
// whatever the count.
//
// The count a save may use, itself included, is a process-wide setting:
// 1 (no helper) unless PLENZO_ENCODER_THREADS says otherwise when the first
// encoder asks, or setEncoderThreads is called. Helpers start on first use
// and stay, asleep, until the process ends. A thread that waits for its
// pieces runs queued pieces itself, so a save finishes even when every
// helper is busy with the pieces of other saves.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Gdiplus::Encoders {

// Threads one save may use, at least 1.
unsigned encoderThreads();
void setEncoderThreads(unsigned count);

// One piece of work; owned by the encoder, which waits for it before the
// piece's buffers go.
class HelperJob {
public:
    HelperJob() = default;
    virtual ~HelperJob() = default;
    HelperJob(const HelperJob&) = delete;
    HelperJob& operator=(const HelperJob&) = delete;
    virtual void run() = 0;

private:
    friend class HelperThreads;
    bool done_ = true;
};

class HelperThreads {
public:
    // The process's helpers, at least count - 1 of them running.
    static HelperThreads& atLeast(unsigned count);

    HelperThreads() = default;
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Queues job; it must stay alive until wait(job) returns.
    void submit(HelperJob& job);
    // Returns once job has run, running queued jobs meanwhile.
    void wait(HelperJob& job);

    // Jobs submitted since the process started (for tests).
    std::size_t submitted() const;

private:
    void grow(unsigned helpers);
    void serve();
    void runLocked(HelperJob& job, std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<HelperJob*> queue_;
    std::vector<std::thread> helpers_;
    std::size_t submitted_ = 0;
    bool stopping_ = false;
};

} // namespace Gdiplus::Encoders
