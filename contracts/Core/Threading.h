#pragma once

#include "Core/Object.h"

#include <memory>

namespace Core::Threading {

// A thread whose body is run(). start(false) runs it on a new thread; the
// object must stay alive until the body has returned (join waits for it).
// Dropping the last reference joins a thread that is still running before
// anything is destroyed; the destructor joins too, but by then a derived
// class's members are gone, so an object not held by SmartPtr must be
// joined before it is destroyed. start(true) detaches: the thread then holds
// a reference of its own until the body returns, so the object must be made
// with new (and is deleted by that last Release when no one else holds it).
class ORVANE_API Thread : public Object {
public:
    Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() override;

    // Joins a running joinable thread, then deletes the object.
    void OnFinalRelease() override;

    virtual void run() = 0;

    // detached true lets the thread run on without a join.
    void start(bool detached);
    void join();
    bool isRunning() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state;
};

// A mutual-exclusion lock; recursive, as the name's tradition has it.
class ORVANE_API CriticalSection {
public:
    CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    ~CriticalSection();

    void lock();
    void unlock();

private:
    struct State;
    std::unique_ptr<State> state;
};

// Holds a CriticalSection for the life of a scope.
class Lock {
public:
    explicit Lock(CriticalSection& cs) : section(cs) { section.lock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() { section.unlock(); }

private:
    CriticalSection& section;
};

} // namespace Core::Threading
