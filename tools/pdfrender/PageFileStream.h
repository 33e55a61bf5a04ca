#pragma once

#include "PendingOutput.h"
#include "WriteFailure.h"

#include "Core/IO/Stream.h"
#include "Core/SmartPtr.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace PdfRender {

// The stream a bitmap context writes its pages into, sent to a new output for
// every page: the renderer opens the page's output before the page is ended
// (when the context encodes it) and finishes it after. Positions and lengths
// are those of the current output, so an encoder that seeks sees a stream
// that starts at the page.
//
// A file is written under a temporary name in the folder of its final name
// and reaches that name only when the finished output is committed; the name
// "-" is standard output, buffered until then (an encoder may seek back).
// The first failed write is kept with the system's reason: the encoder that
// sees it reports only that it could not save.
class PageFileStream : public Core::IO::Stream {
public:
    PageFileStream();
    ~PageFileStream() override;

    // Abandons any current output. Throws WriteFailure when the file cannot be
    // created.
    void open(const std::string& path);
    // Flushes and closes the current output and hands it over for committing.
    // Throws WriteFailure (and removes the file) when writing failed.
    PendingOutput finish();
    // Closes the current output and removes what it wrote; nothing when none
    // is open.
    void abandon() noexcept;
    bool isOpen() const { return file != nullptr || memory.get() != nullptr; }
    // The first write failure of the current output.
    const std::optional<WriteFailure>& failure() const { return failed; }

    int read(Core::ByteArray& buffer, int start, int count) override;
    void write(const Core::ByteArray& buffer, int start, int count) override;
    std::int64_t length() override;
    std::int64_t seek(std::int64_t offset, int origin) override;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    Core::IO::Stream& inMemory();
    // Records the failure and raises the library's exception for the encoder.
    [[noreturn]] void fail(int error);
    void checkOpen();

    std::unique_ptr<std::FILE, FileCloser> file;
    Core::SmartPtr<Core::IO::Stream> memory; // standard output's bytes
    std::string finalName;
    std::string temporaryName;
    bool lastWasWrite = false;
    std::optional<WriteFailure> failed;
};

} // namespace PdfRender
