/*
 * Multiplies in two overflow-checked steps, so 100 * 50 * 4 goes through 5000 to 20000.
 */
#include "ByteCount.h"

namespace Drawing::detail {

std::optional<std::size_t> byteCount(long long a, long long b, long long c, std::size_t limit) {
    // Cast to size_t, a negative factor would become a huge positive one.
    if (a < 0 || b < 0 || c < 0) {
        return std::nullopt;
    }
    std::size_t product = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(a), static_cast<std::size_t>(b),
                               &product) ||
        __builtin_mul_overflow(product, static_cast<std::size_t>(c), &product) || product > limit) {
        return std::nullopt;
    }
    return product;
}

} // namespace Drawing::detail
