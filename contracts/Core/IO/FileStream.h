#pragma once

#include "Core/IO/Stream.h"
#include "Core/String.h"

#include <cstdio>

namespace Core::IO {

// A stream on a file. Opening fails with a Core::Exception that carries the
// system's error text.
class ORVANE_API FileStream : public Stream {
public:
    enum Mode { Read, Create /* truncates or creates, read and write */ };

    FileStream(const String& path, Mode mode);
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream() override;

    int read(ByteArray& buffer, int start, int count) override;
    void write(const ByteArray& buffer, int start, int count) override;
    std::int64_t length() override;
    std::int64_t seek(std::int64_t offset, int origin) override;
    // Flushes buffered bytes and closes; later calls other than close throw.
    void close();

private:
    std::FILE* file = nullptr;
    String path; // for the error messages
};

} // namespace Core::IO
