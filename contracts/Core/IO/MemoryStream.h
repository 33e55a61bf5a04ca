#pragma once

#include "Core/IO/Stream.h"

#include <vector>

namespace Core::IO {

// A stream over a growing block of memory. Seeking past the end and writing
// there fills the gap with zeros.
class ORVANE_API MemoryStream : public Stream {
public:
    MemoryStream();
    ~MemoryStream() override;

    int read(ByteArray& buffer, int start, int count) override;
    void write(const ByteArray& buffer, int start, int count) override;
    std::int64_t length() override;
    std::int64_t seek(std::int64_t offset, int origin) override;

    const std::vector<std::uint8_t>& bytes() const noexcept { return content; }

private:
    std::vector<std::uint8_t> content;
    std::size_t position = 0;
};

} // namespace Core::IO
