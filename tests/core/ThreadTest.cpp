/*
 * Exercises Thread and CriticalSection with real threads. A Gate holds a thread's body at a known
 * point, so that the test can inspect the object while it runs, and then lets it go. Counters and
 * flags belong to the test and are passed by reference, so they can still be read once the thread
 * object is deleted. Joinable threads are checked after join(); for a detached one the test has to
 * poll.
 */
#include "support/LogCapture.h"

#include "Core/Exception.h"
#include "Core/SmartPtr.h"
#include "Core/Threading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

using Core::SmartPtr;
using Core::Threading::CriticalSection;
using Core::Threading::Lock;
using Core::Threading::Thread;

namespace {

// Lets a thread body wait until the test opens it. Owned by the test, so that
// opening it never touches a thread object that may already be gone.
class Gate {
public:
    // The flag is set under the mutex so that the change cannot fall between a waiter's check and
    // its going to sleep, which would lose the notification. Nothing closes the gate again.
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            isOpen = true;
        }
        opened.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping and after every wake-up, so a gate opened
        // earlier lets the thread through at once and a spurious wake-up does not.
        opened.wait(lock, [this] { return isOpen; });
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
};

// A body that waits at the gate, so that the test can see the thread while it
// runs, then reports that it finished.
class GatedThread : public Thread {
public:
    // Keeps references, not copies: the gate, the counter and the flag must outlive this object
    // and its body.
    GatedThread(Gate& gateToWait, std::atomic<int>& deletionCount, std::atomic<bool>& finishedFlag)
        : gate(gateToWait), deletions(deletionCount), finished(finishedFlag) {}
    ~GatedThread() override { ++deletions; }

    void run() override {
        // Stored before the wait and without a lock; the test reads it after join(), which makes
        // the value visible to it.
        bodyThread = std::this_thread::get_id();
        gate.wait();
        finished = true;
    }

    std::thread::id bodyThread;

private:
    Gate& gate;
    std::atomic<int>& deletions;
    std::atomic<bool>& finished;
};

// A detached thread cannot be joined: poll, with a bound generous enough for
// a busy machine.
bool waitUntil(const std::function<bool()>& done) {
    // The steady clock does not jump when the system time is set, so the bound holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition that came true during the last sleep counts as success even
    // if the deadline has passed.
    return done();
}

bool waitFor(const std::atomic<bool>& flag) {
    return waitUntil([&] { return flag.load(); });
}

TEST(ThreadTest, StartRunsTheBodyOnANewThreadAndJoinWaits) {
    Gate gate;
    std::atomic<int> deletions{0};
    std::atomic<bool> finished{false};
    SmartPtr<GatedThread> t(new GatedThread(gate, deletions, finished));
    EXPECT_FALSE(t->isRunning());
    t->start(false);
    // The body cannot get past the closed gate, so this does not depend on how fast the new thread
    // is.
    EXPECT_TRUE(t->isRunning());
    EXPECT_EQ(t->getRefCount(), 1) << "a joinable thread takes no reference";
    gate.open();
    t->join();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(t->isRunning());
    EXPECT_NE(t->bodyThread, std::this_thread::get_id());
    t->join(); // a second join is harmless
}

TEST(ThreadTest, DestructorJoinsAThreadThatStillRuns) {
    Gate gate;
    std::atomic<int> deletions{0};
    std::atomic<bool> finished{false};
    {
        SmartPtr<GatedThread> t(new GatedThread(gate, deletions, finished));
        t->start(false);
        // Opened before the scope ends: a destructor that waits for the body would otherwise never
        // return.
        gate.open();
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(deletions, 1);
}

TEST(ThreadTest, DetachedThreadKeepsItsObjectAliveUntilTheBodyReturns) {
    Gate gate;
    std::atomic<int> deletions{0};
    std::atomic<bool> finished{false};
    // The plain pointer adds no reference, so the count of 2 below is made up of t and the running
    // thread.
    GatedThread* raw = new GatedThread(gate, deletions, finished);
    {
        SmartPtr<GatedThread> t(raw);
        t->start(true);
        EXPECT_EQ(t->getRefCount(), 2) << "the running thread holds one";
    }
    EXPECT_EQ(deletions, 0) << "our reference is gone, the thread's is not";
    gate.open();
    ASSERT_TRUE(waitFor(finished));
    // The flag is set inside run(), before the thread gives up its reference, so the deletion may
    // come a little later and needs a second wait. The check below reports a timeout.
    waitUntil([&] { return deletions != 0; });
    EXPECT_EQ(deletions, 1);
}

TEST(ThreadTest, StartingTwiceIsRefused) {
    const TestSupport::LogCapture log;
    Gate gate;
    std::atomic<int> deletions{0};
    std::atomic<bool> finished{false};
    SmartPtr<GatedThread> t(new GatedThread(gate, deletions, finished));
    t->start(false);
    // The first body is still held at the gate, so this second start meets a running thread. The
    // gate is opened afterwards so that join() can return.
    EXPECT_THROW(t->start(false), Core::UnreacheableCodeException);
    gate.open();
    t->join();
}

class ThrowingThread : public Thread {
public:
    void run() override { throw std::runtime_error("body failed"); }
};

TEST(ThreadTest, AnExceptionFromTheBodyIsLoggedNotFatal) {
    const TestSupport::LogCapture log;
    SmartPtr<ThrowingThread> t(new ThrowingThread());
    t->start(false);
    t->join();
    // Asserted, not just expected, because the next line reads the first entry. After join() the
    // body has ended and its message is in the log.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].text.find("body failed"), std::string::npos);
}

TEST(CriticalSectionTest, ExcludesOtherThreadsAndIsRecursive) {
    CriticalSection section;
    {
        Lock outer(section);
        // With a lock that is not recursive the test would hang here.
        Lock inner(section); // the same thread may enter again
    }
    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                Lock lock(section);
                // A plain read and write on a non-atomic variable: without mutual exclusion, two
                // threads could read the same value and lose an increment, leaving the total below
                // 4 * 20000.
                counter = counter + 1;
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_EQ(counter, 80000);
}

} // namespace
