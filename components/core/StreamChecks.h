#pragma once

#include "Core/ByteArray.h"

#include <cstdint>

namespace Core::detail {

// Raises BufferRangeInvalid unless [start, start + count) lies within buffer.
// unit names the stream class for the recorded throw site.
void checkBufferRange(const ByteArray& buffer, int start, int count, const char* unit, int line);

// The position that seek(offset, origin) asks for, from the current position
// and length; raises SeekOriginInvalid or SeekOutOfRange (before the start,
// or beyond what a signed 64-bit position holds).
std::int64_t seekTarget(std::int64_t offset, int origin, std::int64_t current, std::int64_t length,
                        const char* unit, int line);

} // namespace Core::detail
