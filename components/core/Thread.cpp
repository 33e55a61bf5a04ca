#include "Core/Threading.h"

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Messages.h"

#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace Core::Threading {

struct Thread::State {
    std::thread thread;
    // Shared with the running body, which clears it when it returns: the body
    // may have dropped the last reference to the object by then.
    std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(false);
    bool started = false;
};

namespace {

// The body's exceptions end the body, not the process. Core exceptions were
// logged where they were raised; anything else is logged here.
void runGuarded(Thread& thread) noexcept {
    try {
        thread.run();
    } catch (const Exception&) {
    } catch (const std::exception& e) {
        Log::error(String("A thread ended with an exception: ") + String(e.what()));
    } catch (...) {
        Log::error(String("A thread ended with an unknown exception"));
    }
}

} // namespace

Thread::Thread() : state(std::make_unique<State>()) {}

Thread::~Thread() {
    if (!state->thread.joinable()) {
        return;
    }
    if (state->thread.get_id() == std::this_thread::get_id()) {
        // The body dropped the last reference to its own thread object.
        state->thread.detach();
    } else {
        state->thread.join();
    }
}

void Thread::OnFinalRelease() {
    // Here the whole object still exists, so a body that is still running
    // can finish safely; the destructor's join would come too late for the
    // members of a derived class.
    join();
    Object::OnFinalRelease();
}

void Thread::start(bool detached) {
    if (state->started) {
        raise(UnreacheableCodeException(), "Thread", __LINE__);
    }
    state->started = true;
    *state->running = true;
    try {
        if (detached) {
            // The thread keeps its object alive with a reference of its own,
            // dropped when the body has returned; that Release may delete the
            // object, so nothing here touches it once the thread runs.
            AddRef();
            std::thread([this, running = state->running] {
                runGuarded(*this);
                *running = false;
                Release();
            }).detach();
        } else {
            state->thread = std::thread([this, running = state->running] {
                runGuarded(*this);
                *running = false;
            });
        }
    } catch (const std::system_error& e) {
        *state->running = false;
        const String reason(e.what());
        if (detached) {
            Release();
        }
        raise(Exception(Messages::ThreadStartFailed, VariantArray().add(reason)), "Thread",
              __LINE__);
    }
}

void Thread::join() {
    if (state->thread.joinable() && state->thread.get_id() != std::this_thread::get_id()) {
        state->thread.join();
    }
}

bool Thread::isRunning() const noexcept {
    return state->running->load();
}

} // namespace Core::Threading
