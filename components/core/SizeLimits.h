#pragma once

#include <cstddef>
#include <new>

namespace Core::detail {

// The largest single block of memory the runtime hands out (4 GiB): far more
// than any page bitmap or encoded image needs, and small enough that a size
// computed from bad input (a width of 1e9) fails at once instead of paging
// the machine to death or tripping a sanitizer's allocation limit.
constexpr std::size_t kMaxBlockSize = std::size_t{1} << 32;

// Throws std::bad_alloc for a block larger than kMaxBlockSize.
inline void checkBlockSize(std::size_t size) {
    if (size > kMaxBlockSize) {
        throw std::bad_alloc();
    }
}

} // namespace Core::detail
