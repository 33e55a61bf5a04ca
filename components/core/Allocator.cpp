#include "Core/Allocator.h"

namespace Core {

void* Allocator::alloc(std::size_t size) {
    // operator new gives a distinct pointer even for 0 bytes and throws
    // std::bad_alloc rather than returning null.
    return ::operator new(size);
}

void Allocator::free(void* p) noexcept {
    ::operator delete(p);
}

} // namespace Core
