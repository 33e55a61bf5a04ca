#pragma once

#include "Core/Export.h"

#include <cstddef>
#include <new>

namespace Core {

// The runtime's memory entry points. alloc never returns null: it throws
// std::bad_alloc when the memory cannot be had.
class ORVANE_API Allocator {
public:
    static void* alloc(std::size_t size);
    static void free(void* p) noexcept;
};

// Standard-library allocator over Core::Allocator.
template <class T> struct STLAllocator {
    using value_type = T;
    STLAllocator() noexcept = default;
    template <class U> STLAllocator(const STLAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(Allocator::alloc(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { Allocator::free(p); }
    template <class U> bool operator==(const STLAllocator<U>&) const noexcept { return true; }
};

} // namespace Core
