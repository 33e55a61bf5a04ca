#include "imaging/encoders/MultiFrameSessions.h"

#include <map>
#include <mutex>
#include <utility>

namespace Gdiplus::Encoders {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<GpImage*, std::shared_ptr<FrameSession>> sessions;
};

// Never destroyed: at process exit the streams of sessions still open may be
// gone already, so nothing may finish them then (such files stay unfinished,
// as when their image is never flushed).
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

// Removes and returns the session of image; finishing happens outside the lock.
std::shared_ptr<FrameSession> take(GpImage* image) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.sessions.find(image);
    if (it == r.sessions.end()) {
        return {};
    }
    std::shared_ptr<FrameSession> session = std::move(it->second);
    r.sessions.erase(it);
    return session;
}

} // namespace

void openSession(GpImage* image, std::unique_ptr<FrameSession> session) {
    std::shared_ptr<FrameSession> previous;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        std::shared_ptr<FrameSession>& slot = r.sessions[image];
        previous = std::exchange(slot, std::shared_ptr<FrameSession>(std::move(session)));
    }
    if (previous) {
        previous->finish();
    }
}

std::shared_ptr<FrameSession> findSession(GpImage* image) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.sessions.find(image);
    return it == r.sessions.end() ? nullptr : it->second;
}

Status closeSession(GpImage* image) {
    const std::shared_ptr<FrameSession> session = take(image);
    return session ? session->finish() : WrongState;
}

void forgetImage(GpImage* image) noexcept {
    try {
        if (const std::shared_ptr<FrameSession> session = take(image)) {
            session->finish();
        }
    } catch (...) {
        // Disposal cannot fail; a session that cannot be finished is dropped.
    }
}

void forgetAllSessions() noexcept {
    std::map<GpImage*, std::shared_ptr<FrameSession>> all;
    try {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        all.swap(r.sessions);
    } catch (...) {
        return;
    }
    for (auto& entry : all) {
        try {
            entry.second->finish();
        } catch (...) {
        }
    }
}

} // namespace Gdiplus::Encoders
