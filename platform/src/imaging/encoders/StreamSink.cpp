/*
 * Gathers small writes in a 64 KiB buffer and hands them to a COM stream through writeAll. The
 * first failure stays in status_ and stops every later write and flush.
 */
#include "imaging/encoders/StreamSink.h"

#include <algorithm>
#include <cstring>

namespace Gdiplus::Encoders {
namespace {

constexpr std::size_t kBufferCapacity = 64 * 1024;
// Largest single Write: ULONG counts, kept well below 4 GiB.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

} // namespace

Status writeAll(IStream* stream, const void* data, std::size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    while (size > 0) {
        const ULONG chunk = static_cast<ULONG>(std::min(size, kMaxChunk));
        ULONG written = 0;
        const HRESULT hr = stream->Write(p, chunk, &written);
        // Without the test for zero, a stream that accepts nothing would keep this loop running
        // forever.
        if (FAILED(hr) || written == 0) {
            return Win32Error;
        }
        // Capped so that a stream reporting more than it was given cannot wrap size below zero.
        const std::size_t taken = std::min<std::size_t>(written, chunk);
        p += taken;
        size -= taken;
    }
    return Ok;
}

StreamSink::StreamSink(IStream* stream) : stream_(stream) {
    buffer_.reserve(kBufferCapacity);
}

Status StreamSink::write(const void* data, std::size_t size) {
    if (status_ != Ok) {
        return status_;
    }
    // Flushing first keeps the bytes in order. With 60000 buffered, 10000 more exceed 65536: the
    // old bytes go out and the new ones are buffered.
    if (buffer_.size() + size > kBufferCapacity) {
        if (flush() != Ok) {
            return status_;
        }
        if (size >= kBufferCapacity) {
            status_ = writeAll(stream_, data, size);
            return status_;
        }
    }
    const BYTE* p = static_cast<const BYTE*>(data);
    buffer_.insert(buffer_.end(), p, p + size);
    return Ok;
}

Status StreamSink::flush() {
    if (status_ == Ok && !buffer_.empty()) {
        status_ = writeAll(stream_, buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    return status_;
}

} // namespace Gdiplus::Encoders
