#include "Core/Object.h"

namespace Core {

Object::~Object() = default;

void Object::OnFinalRelease() {
    delete this;
}

long Object::AddRef() const noexcept {
    // Taking a reference needs no ordering: whoever hands the object over
    // already holds one.
    return refCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

long Object::Release() const noexcept {
    // acq_rel: every write made through other references happens before the
    // deletion by whichever thread drops the last one.
    const long count = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) {
        const_cast<Object*>(this)->OnFinalRelease();
    }
    return count;
}

long Object::getRefCount() const noexcept {
    return refCount.load(std::memory_order_relaxed);
}

} // namespace Core
