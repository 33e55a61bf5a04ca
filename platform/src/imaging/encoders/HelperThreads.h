#pragma once
// Threads that take independent pieces of one encode (the PNG writer's
// bands) off the thread that saves, so that a page that is saved alone
// compresses on the cores that would otherwise idle. What a piece computes
// never depends on which thread runs it: the output is the same bytes
// whatever the count.
//
// Pieces run on two kinds of thread. Threads of the process's own: a save
// may use as many as a process-wide setting says, itself included, 1 (no
// helper) unless PLENZO_ENCODER_THREADS says otherwise when the first
// encoder asks, or setEncoderThreads is called; they start on first use and
// stay, asleep, until the process ends. And threads lent by their owner
// while they have nothing else to do (a page worker without pages left):
// a save that starts while some are idle uses that many threads more, so
// that an owner who keeps its thread count to N never has more than N at
// work. A thread that waits for its pieces runs queued pieces itself, so a
// save finishes even when every helper is busy with the pieces of other
// saves.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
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

// Threads lent to the encoders by one owner: each returns from lend once
// the loan is closed.
class HelperLoan {
public:
    HelperLoan() = default;
    HelperLoan(const HelperLoan&) = delete;
    HelperLoan& operator=(const HelperLoan&) = delete;

private:
    friend class HelperThreads;
    bool closed_ = false;
};

class HelperThreads {
public:
    // The process's helpers, at least count - 1 of its own running.
    static HelperThreads& atLeast(unsigned count);
    // The process's helpers, none started.
    static HelperThreads& process();

    HelperThreads() = default;
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Queues job; it must stay alive until wait(job) returns.
    void submit(HelperJob& job);
    // Returns once job has run, running queued jobs meanwhile.
    void wait(HelperJob& job);

    // Runs queued jobs on the calling thread until close(loan); returns at
    // once when it is closed already. running, when given, is called with
    // true before and false after each job, on this thread, outside the
    // lock.
    void lend(HelperLoan& loan, const std::function<void(bool running)>& running = {});
    // Every lend of the loan returns once the job it runs (if any) is done.
    void close(HelperLoan& loan);
    // Lent threads waiting for a job now.
    unsigned idleLent() const;

    // Jobs submitted since the process started (for tests).
    std::size_t submitted() const;
    // Jobs run by the process's own helpers, and by lent threads (for
    // tests and the client's account of its threads).
    std::size_t runByOwnHelpers() const;
    std::size_t runByLentThreads() const;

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
    std::size_t runByOwn_ = 0;
    std::size_t runByLent_ = 0;
    unsigned idleLent_ = 0;
    bool stopping_ = false;
};

} // namespace Gdiplus::Encoders
