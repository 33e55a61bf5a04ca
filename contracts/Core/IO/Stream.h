#pragma once

#include "Core/ByteArray.h"
#include "Core/Object.h"

#include <cstdint>

namespace Core::IO {

// A seekable byte stream. Errors (a closed or unwritable file, a position
// before the start) throw Core::Exception.
class ORVANE_API Stream : public Object {
public:
    enum Origin { Begin = 0, Current = 1, End = 2 };

    // Reads up to count bytes into buffer[start...]; returns how many were read
    // (0 at the end). start + count must lie within the buffer.
    virtual int read(ByteArray& buffer, int start, int count) = 0;
    // Writes buffer[start .. start + count) at the current position.
    virtual void write(const ByteArray& buffer, int start, int count) = 0;
    // Total number of bytes in the stream.
    virtual std::int64_t length() = 0;
    // Moves the position; returns the new position from the start.
    virtual std::int64_t seek(std::int64_t offset, int origin) = 0;
};

} // namespace Core::IO
