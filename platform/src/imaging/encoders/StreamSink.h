#pragma once
// Sequential output to a COM stream for the formats written front to back
// (PNG, JPEG, GIF, BMP). Small writes are gathered into one buffer; every
// Write is repeated until the stream has taken all bytes, judged by the count
// it reports. A failing HRESULT, or a success that takes no bytes, is a write
// failure: Win32Error, and every later call fails the same way.

#include "platform/GdiplusEnums.h"
#include "platform/ObjIdl.h"

#include <cstddef>
#include <vector>

namespace Gdiplus::Encoders {

// Writes size bytes at the stream's position, looping over partial writes.
Status writeAll(IStream* stream, const void* data, std::size_t size);

class StreamSink {
public:
    // The stream must outlive the sink; the sink takes no reference.
    explicit StreamSink(IStream* stream);
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;

    Status write(const void* data, std::size_t size);
    // Hands the buffered bytes to the stream. Call before reporting success;
    // bytes still buffered when the sink dies are dropped.
    Status flush();
    Status status() const { return status_; }

private:
    IStream* stream_;
    std::vector<BYTE> buffer_;
    Status status_ = Ok;
};

} // namespace Gdiplus::Encoders
