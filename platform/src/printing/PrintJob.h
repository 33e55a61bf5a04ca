#pragma once
// Where a document's PostScript goes: a caller's output file (the spooler never
// sees it), or a CUPS job on a queue. The job is created when the document
// starts, so that a queue that refuses jobs fails at once; its data is spooled
// to a temporary file and sent when the document ends. Nothing of the caller's
// strings reaches a command line: the job name travels as an IPP attribute.

#include "CupsConnection.h"

#include "platform/WinTypes.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Gdiplus::detail::printing {

struct FileClose {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileClose>;

class PrintJob {
public:
    // Empty, with error set, when the file cannot be created.
    static std::unique_ptr<PrintJob> toFile(const std::string& path, DWORD& error);
    // Empty, with error set, when the scheduler or the queue refuses the job.
    static std::unique_ptr<PrintJob> toQueue(const std::string& queue, const std::string& name,
                                             DWORD& error);
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    // A job that was neither finished nor cancelled is cancelled.
    ~PrintJob();

    std::FILE* sink() const { return sink_.get(); }
    // The CUPS job id; 0 for a file.
    int id() const { return id_; }

    // Closes the file, or sends the spooled data with the job's copy count.
    bool finish(int copies, bool collate, DWORD& error);
    // Drops the job: cancels it on the queue, removes a partly written file.
    void cancel();

private:
    PrintJob() = default;
    bool setCopies(int copies, bool collate);
    bool send(DWORD& error);

    FilePtr sink_;
    std::string path_; // output file, or empty for a queue
    std::string queue_;
    std::string name_;
    CupsConnection http_;
    int id_ = 0;
    bool open_ = true;
};

} // namespace Gdiplus::detail::printing
