#pragma once

#include "Core/SmartPtr.h"

namespace Core {

// Whether a handle deletes the object it wraps when its last reference goes.
enum class Ownership { Owned, Borrowed };

// A reference-counted holder of one object pointer that is not itself a
// Core::Object (a GDI+ wrapper, say). Deletes the object with its last
// reference when it was wrapped as owned.
template <class T> class AutoPtrObject final : public Object {
public:
    AutoPtrObject(T* p, Ownership how) noexcept : object(p), owned(how == Ownership::Owned) {}
    AutoPtrObject(const AutoPtrObject&) = delete;
    AutoPtrObject& operator=(const AutoPtrObject&) = delete;
    ~AutoPtrObject() override {
        if (owned && object != nullptr) {
            delete object;
        }
    }
    T* get() const noexcept { return object; }

private:
    T* object;
    bool owned;
};

// A shared handle to an AutoPtrObject: copies share the same holder and so the
// same object. A handle is usable when it is not empty and its object is not
// null; drawing code tests usability, not mere non-emptiness.
template <class T> class AutoPtr {
public:
    AutoPtr() noexcept = default;
    // A null pointer gives an empty handle.
    AutoPtr(T* p, Ownership how) {
        if (p != nullptr) {
            holder = SmartPtr<AutoPtrObject<T>>(new AutoPtrObject<T>(p, how));
        }
    }
    AutoPtr(T* p, bool owned) : AutoPtr(p, owned ? Ownership::Owned : Ownership::Borrowed) {}

    bool isEmpty() const noexcept { return holder.isNull(); }
    bool isUsable() const noexcept { return !holder.isNull() && holder.get()->get() != nullptr; }
    T* get() const noexcept { return holder.isNull() ? nullptr : holder.get()->get(); }
    T* operator->() const {
        if (!isUsable()) {
            throwNullPointer("AutoPtr", __LINE__);
        }
        return get();
    }
    T& operator*() const { return *operator->(); }
    void reset() noexcept { holder.reset(); }
    // Number of handles sharing the holder (0 for an empty handle).
    long useCount() const noexcept { return holder.isNull() ? 0 : holder.get()->getRefCount(); }

    friend bool operator==(const AutoPtr& a, const AutoPtr& b) noexcept {
        return a.holder == b.holder;
    }

private:
    SmartPtr<AutoPtrObject<T>> holder;
};

} // namespace Core
