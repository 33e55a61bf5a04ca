#pragma once
// Where a document's PostScript goes: a caller's output file (the spooler never
// sees it), or a CUPS job on a queue. The job is created when the document
// starts, so that a queue that refuses jobs fails at once, and so is the output
// file, so that a path that cannot be written fails at once too. The document
// is written to a temporary file and goes out when it ends: into the output
// file with its copies written into the PostScript (nothing else would carry
// them when the file is printed later), or to the queue with the copy count as
// a job attribute, so that the spooler makes the copies and the data holds
// none (else a job would print copies times copies). Nothing of the caller's
// strings reaches a command line: the job name travels as an IPP attribute.

#include "printing/CupsConnection.h"
#include "printing/DscCopies.h"

#include "platform/WinTypes.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

    // Where the document is written while it is being printed.
    std::FILE* sink() const { return sink_.get(); }
    // The CUPS job id; 0 for a file.
    int id() const { return id_; }

    // Writes the output file, or sends the data to the queue. pages: the
    // copies each page of the document asks for. A queue job whose pages all
    // ask the same, one-sided, gets them as its copy count; any other gets
    // every copy written out in its data and a copy count of 1 (the queue's
    // printer may make no copies itself, and the spooler makes them only per
    // job, with the job's duplex mode).
    bool finish(const std::vector<PageCopies>& pages, DWORD& error);
    // Drops the job: cancels it on the queue, removes a partly written file.
    void cancel();

private:
    PrintJob() = default;
    bool finishFile(const std::vector<PageCopies>& pages, DWORD& error);
    bool setCopies(const PageCopies& copies);
    bool send(std::FILE* data, DWORD& error);

    FilePtr sink_;     // the document as written, a temporary file
    FilePtr file_;     // the output file, or empty for a queue
    std::string path_; // output file, or empty for a queue
    std::string queue_;
    std::string name_;
    CupsConnection http_;
    int id_ = 0;
    bool open_ = true;
};

} // namespace Gdiplus::detail::printing
