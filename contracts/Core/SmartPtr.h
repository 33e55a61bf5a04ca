#pragma once

#include "Core/Object.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Core {

// Records, logs and throws a NullPointerException for an empty SmartPtr that
// was dereferenced at (unit, line). Out of line so that the template stays small.
[[noreturn]] ORVANE_API void throwNullPointer(const char* sourceUnit, int line);

// Intrusive pointer to a Core::Object: holds one reference while it points at
// something. Dereferencing an empty one throws Core::NullPointerException.
template <class T> class SmartPtr {
public:
    SmartPtr() noexcept = default;
    SmartPtr(std::nullptr_t) noexcept {}
    // Takes a reference to p (which may be a freshly made object with count 0).
    SmartPtr(T* p) noexcept : ptr(p) { acquire(); }
    SmartPtr(const SmartPtr& other) noexcept : ptr(other.ptr) { acquire(); }
    SmartPtr(SmartPtr&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr(const SmartPtr<U>& other) noexcept : ptr(other.get()) {
        acquire();
    }
    ~SmartPtr() { release(); }

    SmartPtr& operator=(const SmartPtr& other) noexcept {
        SmartPtr(other).swap(*this);
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept {
        SmartPtr(std::move(other)).swap(*this);
        return *this;
    }
    SmartPtr& operator=(T* p) noexcept {
        SmartPtr(p).swap(*this);
        return *this;
    }
    SmartPtr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    void reset() noexcept { SmartPtr().swap(*this); }
    void swap(SmartPtr& other) noexcept { std::swap(ptr, other.ptr); }

    T* get() const noexcept { return ptr; }
    bool isNull() const noexcept { return ptr == nullptr; }
    explicit operator bool() const noexcept { return ptr != nullptr; }

    T* operator->() const {
        if (ptr == nullptr) {
            throwNullPointer("SmartPtr", __LINE__);
        }
        return ptr;
    }
    T& operator*() const {
        if (ptr == nullptr) {
            throwNullPointer("SmartPtr", __LINE__);
        }
        return *ptr;
    }

    // Checked and unchecked conversions to a related class; both share the
    // reference count with this pointer.
    template <class U> SmartPtr<U> dynamicCast() const noexcept {
        return SmartPtr<U>(dynamic_cast<U*>(ptr));
    }
    template <class U> SmartPtr<U> staticCast() const noexcept {
        return SmartPtr<U>(static_cast<U*>(ptr));
    }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) noexcept { return a.ptr == b.ptr; }
    friend bool operator==(const SmartPtr& a, std::nullptr_t) noexcept { return a.ptr == nullptr; }

private:
    void acquire() const noexcept {
        if (ptr != nullptr) {
            ptr->AddRef();
        }
    }
    void release() noexcept {
        if (ptr != nullptr) {
            std::exchange(ptr, nullptr)->Release();
        }
    }

    T* ptr = nullptr;
};

// Makes a new object and hands it straight to a SmartPtr.
template <class T, class... Args> SmartPtr<T> makeSmart(Args&&... args) {
    return SmartPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace Core
