#pragma once

#include <cstddef>
#include <optional>

namespace Drawing::detail {

// The largest pixel buffer the model makes or accepts, in bytes. Pixel rows
// travel on to the platform's bitmaps, whose strides and sizes are 32-bit
// signed integers, so nothing larger could be used there anyway; the limit
// also keeps a bad size from asking for an unbounded allocation.
constexpr std::size_t kMaxPixelBytes = 0x7FFFFFFF;

// a * b * c when every factor is non-negative and the product stays within
// limit; nothing otherwise (overflow included).
std::optional<std::size_t> byteCount(long long a, long long b, long long c,
                                     std::size_t limit = kMaxPixelBytes);

} // namespace Drawing::detail
