#pragma once

#include "Core/Export.h"

#include <atomic>

namespace Core {

// Base of every reference-counted object. The count starts at 0: the first
// SmartPtr that takes the object adds the first reference, and the Release
// that drops the last one hands the object to OnFinalRelease, which deletes it.
// The count is atomic, so references may be taken and dropped on any thread;
// the object itself is not made thread-safe by this.
class ORVANE_API Object {
public:
    Object() noexcept = default;
    // A copy is a new object with its own count; the source's count is not copied.
    Object(const Object&) noexcept {}
    // Assignment never touches the target's own count.
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    // Last reference gone. Deletes the object; an override may recycle it.
    virtual void OnFinalRelease();

    // Returns the count after the change.
    long AddRef() const noexcept;
    long Release() const noexcept;
    long getRefCount() const noexcept;

private:
    mutable std::atomic<long> refCount{0};
};

} // namespace Core
