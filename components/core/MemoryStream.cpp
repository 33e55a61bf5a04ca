#include "Core/IO/MemoryStream.h"

#include "Core/Exception.h"
#include "Core/Messages.h"

#include "SizeLimits.h"
#include "StreamChecks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace Core::IO {

MemoryStream::MemoryStream() = default;
MemoryStream::~MemoryStream() = default;

int MemoryStream::read(ByteArray& buffer, int start, int count) {
    detail::checkBufferRange(buffer, start, count, "MemoryStream", __LINE__);
    // Nothing to copy: the buffer may be empty (no storage at all).
    if (count == 0 || position >= content.size()) {
        return 0;
    }
    const std::size_t available = content.size() - position;
    const std::size_t n = std::min(available, static_cast<std::size_t>(count));
    std::memcpy(buffer.ptr() + start, content.data() + position, n);
    position += n;
    return static_cast<int>(n);
}

void MemoryStream::write(const ByteArray& buffer, int start, int count) {
    detail::checkBufferRange(buffer, start, count, "MemoryStream", __LINE__);
    if (count == 0) {
        return;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    // A position far beyond the end (a seek to 1e18) must fail cleanly, not
    // wrap around or try to allocate it.
    if (position > detail::kMaxBlockSize) {
        throw std::bad_alloc();
    }
    const std::size_t end = position + n;
    detail::checkBlockSize(end);
    if (end > content.size()) {
        content.resize(end); // zero-fills a gap left by seeking past the end
    }
    std::memcpy(content.data() + position, buffer.ptr() + start, n);
    position = end;
}

std::int64_t MemoryStream::length() {
    return static_cast<std::int64_t>(content.size());
}

std::int64_t MemoryStream::seek(std::int64_t offset, int origin) {
    const std::int64_t target =
        detail::seekTarget(offset, origin, static_cast<std::int64_t>(position),
                           static_cast<std::int64_t>(content.size()), "MemoryStream", __LINE__);
    position = static_cast<std::size_t>(target);
    return target;
}

} // namespace Core::IO
