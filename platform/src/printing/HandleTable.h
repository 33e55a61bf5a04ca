#pragma once
// The live objects behind one kind of opaque handle (device contexts, printer
// handles, global memory blocks). A handle is the object's own address; looking
// it up here first turns a stale or foreign handle into a clean failure instead
// of a wild pointer.

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Gdiplus::detail::printing {

// Handle: the public pointer type (HDC, HANDLE, HGLOBAL); T converts to it.
template <class Handle, class T> class HandleTable {
public:
    Handle add(std::unique_ptr<T> object) {
        const Handle handle = object.get();
        const std::lock_guard<std::mutex> guard(mutex_);
        objects_.emplace(handle, std::move(object));
        return handle;
    }

    // NULL for a handle this table did not hand out or has already removed.
    T* find(Handle handle) const {
        const std::lock_guard<std::mutex> guard(mutex_);
        const auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second.get();
    }

    // The object, owned by the caller from now on; empty when unknown.
    std::unique_ptr<T> remove(Handle handle) {
        const std::lock_guard<std::mutex> guard(mutex_);
        const auto it = objects_.find(handle);
        if (it == objects_.end()) {
            return nullptr;
        }
        std::unique_ptr<T> object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<Handle, std::unique_ptr<T>> objects_;
};

} // namespace Gdiplus::detail::printing
