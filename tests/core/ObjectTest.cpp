/*
 * Tests the intrusive reference count of Core::Object and the two pointer types used for
 * ownership. SmartPtr adds a reference when it takes an object and releases it when it lets go,
 * and the last release calls OnFinalRelease, which deletes unless overridden. AutoPtr instead
 * counts its own copies and can hold objects it does not own. The helper types count their
 * destructor runs in a variable outside the object, so a test can still check the number after the
 * object is gone.
 */
#include "support/LogCapture.h"

#include "Core/AutoPtr.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/SmartPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Counted : Core::Object {
    explicit Counted(std::atomic<int>& d) : deletions(&d) {}
    ~Counted() override { ++*deletions; }
    // Points outside the object and is copied with it, so copies report to the same counter.
    std::atomic<int>* deletions;
};

struct Derived : Counted {
    using Counted::Counted;
};

// An override may keep the object instead of deleting it.
struct Recycled : Core::Object {
    // Only counts the call, so the object survives its last release and can live on the stack.
    void OnFinalRelease() override { ++finalReleases; }
    int finalReleases = 0;
};

TEST(ObjectTest, CountStartsAtZeroAndTheLastReleaseDeletes) {
    std::atomic<int> deletions{0};
    auto* raw = new Counted(deletions);
    EXPECT_EQ(raw->getRefCount(), 0);
    {
        // The raw object starts at zero, so this first pointer makes the count one and becomes
        // responsible for deletion.
        Core::SmartPtr<Counted> a(raw);
        EXPECT_EQ(raw->getRefCount(), 1);
        Core::SmartPtr<Counted> b = a;
        EXPECT_EQ(raw->getRefCount(), 2);
        Core::SmartPtr<Core::Object> base = b; // converting copy shares the count
        EXPECT_EQ(raw->getRefCount(), 3);
        // A move hands the reference over: b becomes null and the count stays at three.
        Core::SmartPtr<Counted> moved = std::move(b);
        EXPECT_TRUE(b.isNull());
        EXPECT_EQ(raw->getRefCount(), 3);
        // Drops one of the three references; the two left are base and moved.
        a = nullptr;
        EXPECT_EQ(raw->getRefCount(), 2);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(ObjectTest, CopiesOfAnObjectHaveTheirOwnCount) {
    std::atomic<int> deletions{0};
    Core::SmartPtr<Counted> a(new Counted(deletions));
    // If the copy constructor also copied the count, the new object would start at one, reach two
    // here and never be deleted.
    Core::SmartPtr<Counted> copy(new Counted(*a));
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(copy->getRefCount(), 1);
    *copy = *a; // assignment leaves the count alone
    EXPECT_EQ(copy->getRefCount(), 1);
}

TEST(ObjectTest, OnFinalReleaseCanBeOverridden) {
    // Lives on the stack, so the final release must not delete it.
    Recycled r;
    r.AddRef();
    r.AddRef();
    EXPECT_EQ(r.Release(), 1);
    EXPECT_EQ(r.finalReleases, 0);
    EXPECT_EQ(r.Release(), 0);
    EXPECT_EQ(r.finalReleases, 1);
}

// Runs many balanced adds and releases at once. An update that is not atomic would leave a count
// other than one, or delete too early.
TEST(ObjectTest, ConcurrentReferencesFromManyThreads) {
    std::atomic<int> deletions{0};
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    {
        Core::SmartPtr<Counted> shared(new Counted(deletions));
        std::vector<std::thread> workers;
        // Holds the threads back until all are started, so that their loops overlap.
        std::atomic<bool> go{false};
        for (int t = 0; t < kThreads; ++t) {
            workers.emplace_back([&shared, &go] {
                while (!go) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < kRounds; ++i) {
                    Core::SmartPtr<Counted> local = shared; // AddRef
                    local->AddRef();
                    local->Release();
                } // Release
            });
        }
        go = true;
        for (auto& w : workers) {
            w.join();
        }
        // Each round gives back both references it took, so only the one held by shared is left.
        EXPECT_EQ(shared->getRefCount(), 1);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);

    // The last references dropped on different threads at once: one deletion.
    for (int trial = 0; trial < 50; ++trial) {
        std::atomic<int> gone{0};
        // The temporary pointer that fills the vector is gone after this statement, so the count
        // equals the eight slots.
        std::vector<Core::SmartPtr<Counted>> copies(kThreads,
                                                    Core::SmartPtr<Counted>(new Counted(gone)));
        std::vector<std::thread> droppers;
        for (int t = 0; t < kThreads; ++t) {
            // Each thread resets its own slot, so only the count inside the object is contended.
            droppers.emplace_back([&copies, t] { copies[static_cast<std::size_t>(t)].reset(); });
        }
        for (auto& d : droppers) {
            d.join();
        }
        EXPECT_EQ(gone, 1);
    }
}

TEST(SmartPtrTest, CastsAndComparisons) {
    std::atomic<int> deletions{0};
    Core::SmartPtr<Core::Object> base(new Derived(deletions));
    auto derived = base.dynamicCast<Derived>();
    ASSERT_FALSE(derived.isNull());
    // A successful cast shares the object and adds a reference.
    EXPECT_EQ(base->getRefCount(), 2);
    // A cast to an unrelated type gives a null pointer instead of throwing.
    EXPECT_TRUE(base.dynamicCast<Recycled>().isNull());
    EXPECT_EQ(derived.staticCast<Core::Object>(), base);
    EXPECT_FALSE(Core::SmartPtr<Core::Object>() == base);
    EXPECT_TRUE(Core::SmartPtr<Core::Object>() == nullptr);
    auto made = Core::makeSmart<Counted>(deletions);
    EXPECT_EQ(made->getRefCount(), 1);
}

// Not derived from Core::Object, so AutoPtr has to keep the count itself.
struct Wrapped {
    explicit Wrapped(int& d) : deletions(d) {}
    ~Wrapped() { ++deletions; }
    int& deletions;
};

TEST(AutoPtrTest, UsableEmptyAndOwnership) {
    const TestSupport::LogCapture quiet;
    int deletions = 0;
    {
        Core::AutoPtr<Wrapped> owned(new Wrapped(deletions), true);
        EXPECT_TRUE(owned.isUsable());
        EXPECT_FALSE(owned.isEmpty());
        Core::AutoPtr<Wrapped> copy = owned;
        EXPECT_EQ(copy.get(), owned.get());
        EXPECT_EQ(owned.useCount(), 2);
        EXPECT_TRUE(copy == owned);
        owned.reset();
        EXPECT_EQ(deletions, 0) << "a copy still holds it";
        EXPECT_EQ(copy.useCount(), 1);
    }
    EXPECT_EQ(deletions, 1);

    // A local object the pointer must never delete. Its own destructor runs after the checks, so
    // it does not disturb them.
    Wrapped callers(deletions);
    {
        Core::AutoPtr<Wrapped> borrowed(&callers, Core::Ownership::Borrowed);
        EXPECT_TRUE(borrowed.isUsable());
    }
    EXPECT_EQ(deletions, 1) << "borrowed objects are not deleted";

    // Null counts as empty even when ownership is asked for, and has a use count of zero.
    Core::AutoPtr<Wrapped> fromNull(nullptr, true);
    EXPECT_TRUE(fromNull.isEmpty());
    EXPECT_FALSE(fromNull.isUsable());
    EXPECT_EQ(fromNull.get(), nullptr);
    EXPECT_EQ(fromNull.useCount(), 0);
    EXPECT_THROW((void)fromNull->deletions, Core::NullPointerException);
}

} // namespace
