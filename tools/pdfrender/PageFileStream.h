#pragma once

#include "Core/IO/Stream.h"
#include "Core/SmartPtr.h"

#include <string>

namespace PdfRender {

// The stream a bitmap context writes its pages into, sent to a new file for
// every page: the renderer opens the page's file before the page is ended
// (when the context encodes it) and closes it after. Positions and lengths
// are those of the current file, so an encoder that seeks sees a stream that
// starts at the page. The name "-" is standard output (buffered until the
// page is closed, since an encoder may seek back).
class PageFileStream : public Core::IO::Stream {
public:
    PageFileStream();
    ~PageFileStream() override;

    // Throws Core::Exception when the file cannot be created.
    void open(const std::string& path);
    // Flushes and closes the current file; nothing when none is open.
    // Throws Core::Exception when writing fails.
    void close();
    bool isOpen() const { return target.get() != nullptr; }

    int read(Core::ByteArray& buffer, int start, int count) override;
    void write(const Core::ByteArray& buffer, int start, int count) override;
    std::int64_t length() override;
    std::int64_t seek(std::int64_t offset, int origin) override;

private:
    Core::IO::Stream& current();

    Core::SmartPtr<Core::IO::Stream> target;
    bool toStandardOutput = false;
};

} // namespace PdfRender
