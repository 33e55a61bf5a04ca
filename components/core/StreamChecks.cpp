/*
 * Argument checks for stream code: one tests a buffer range, the other turns a seek request into
 * an absolute position. Both raise with the caller's unit and line.
 */
#include "StreamChecks.h"

#include "Core/Exception.h"
#include "Core/IO/Stream.h"
#include "Core/Messages.h"

#include <limits>
#include <string>

namespace Core::detail {

void checkBufferRange(const ByteArray& buffer, int start, int count, const char* unit, int line) {
    // The signs are tested before the casts, which would turn a negative value into a huge one.
    // The 64-bit sum of two ints cannot wrap. An empty range at the very end passes.
    if (start >= 0 && count >= 0 &&
        static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(count) <= buffer.size()) {
        return;
    }
    raise(Exception(Messages::BufferRangeInvalid, VariantArray().add(start).add(count).add(String(
                                                      std::to_string(buffer.size()).c_str()))),
          unit, line);
}

std::int64_t seekTarget(std::int64_t offset, int origin, std::int64_t current, std::int64_t length,
                        const char* unit, int line) {
    std::int64_t base = 0;
    switch (origin) {
    case IO::Stream::Begin:
        base = 0;
        break;
    case IO::Stream::Current:
        base = current;
        break;
    case IO::Stream::End:
        base = length;
        break;
    default:
        raise(Exception(Messages::SeekOriginInvalid, VariantArray().add(origin)), unit, line);
    }
    std::int64_t target = 0;
    // Base 10 with offset -11 gives -1 and is reported as "10 + (-11)", a form that also works
    // when the sum overflows. A target past length is accepted.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) {
        const std::string asked = std::to_string(base) + " + (" + std::to_string(offset) + ")";
        raise(Exception(Messages::SeekOutOfRange, VariantArray().add(String(asked.c_str()))), unit,
              line);
    }
    return target;
}

} // namespace Core::detail
