/*
 * Takes a spooled document to its destination, either a file or a CUPS queue. The factory
 * functions open the destination and a temporary sink, and the finishing step reads the sink back,
 * settles how copies are made and delivers the result. A non-empty path_ selects the file route,
 * both when finishing and when cancelling. open_ marks a job that is still undecided: success and
 * cancellation both clear it, and the destructor cancels a job that was left open.
 */
#include "printing/PrintJob.h"

#include "platform/WinBase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace Gdiplus::detail::printing {
namespace {

DWORD errorForErrno(int code) {
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// IPP numbers its success codes lowest, so one comparison covers the range.
bool ippSucceeded(ipp_status_t status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

std::unique_ptr<PrintJob> PrintJob::toFile(const std::string& path, DWORD& error) {
    std::unique_ptr<PrintJob> job(new PrintJob());
    job->file_.reset(std::fopen(path.c_str(), "wb"));
    if (!job->file_) {
        error = errorForErrno(errno);
        return nullptr;
    }
    // Set only once the file is open, because cancel removes whatever path_ names; a failed open
    // must not delete an existing file.
    job->path_ = path;
    job->sink_.reset(std::tmpfile());
    if (!job->sink_) {
        // errno is read before cancel, whose own library calls could overwrite it.
        error = errorForErrno(errno);
        job->cancel();
        return nullptr;
    }
    return job;
}

std::unique_ptr<PrintJob> PrintJob::toQueue(const std::string& queue, const std::string& name,
                                            DWORD& error) {
    std::unique_ptr<PrintJob> job(new PrintJob());
    job->http_ = connectToScheduler();
    if (!job->http_) {
        error = ERROR_NOT_READY;
        return nullptr;
    }
    // Created before the job, so that a local failure does not leave an empty job with the
    // scheduler.
    job->sink_.reset(std::tmpfile());
    if (!job->sink_) {
        error = errorForErrno(errno);
        return nullptr;
    }
    job->queue_ = queue;
    job->name_ = name;
    const CupsLibrary& cups = job->http_.cups();
    job->id_ = cups.cupsCreateJob(job->http_.get(), queue.c_str(), name.c_str(), 0, nullptr);
    if (job->id_ == 0) {
        error = errorForIppStatus(cups.cupsLastError());
        return nullptr;
    }
    return job;
}

PrintJob::~PrintJob() {
    if (open_) {
        cancel();
    }
}

bool PrintJob::finish(const std::vector<PageCopies>& pages, DWORD& error) {
    if (!path_.empty()) {
        return finishFile(pages, error);
    }
    // The spooler takes its duplex mode from the job, not from the pages'
    // set-up: the copies of two-sided pages are written out here, where each
    // copy can start on a sheet of its own.
    const bool bySpooler = std::all_of(pages.begin(), pages.end(),
                                       [&](const PageCopies& p) { return p == pages[0]; }) &&
                           (pages.empty() || !pages[0].twoSided || pages[0].copies == 1);
    std::FILE* data = sink_.get();
    FilePtr withCopies;
    // Three one-sided pages with 2 copies each go out once, with the count set on the job. Mixed
    // counts, or two-sided pages with 2 copies, are written out here instead, and the job's count
    // is then left alone so that the copies do not multiply.
    if (!bySpooler) {
        withCopies.reset(std::tmpfile());
        if (!withCopies ||
            !writeWithCopies(sink_.get(), withCopies.get(), pages, CopiesBy::Pages)) {
            error = ERROR_WRITE_FAULT;
            cancel();
            return false;
        }
        data = withCopies.get();
    }
    // Copies first: once the data is in, the scheduler may start the job.
    if (bySpooler && !pages.empty() && !setCopies(pages[0])) {
        error = errorForIppStatus(http_.cups().cupsLastError());
        cancel();
        return false;
    }
    if (!send(data, error)) {
        cancel();
        return false;
    }
    open_ = false;
    return true;
}

bool PrintJob::finishFile(const std::vector<PageCopies>& pages, DWORD& error) {
    std::FILE* file = file_.get();
    // The flush brings out errors, such as a full disk, that buffering would hide until later.
    const bool written = writeWithCopies(sink_.get(), file, pages, CopiesBy::Device) &&
                         std::fflush(file) == 0 && std::ferror(file) == 0;
    // Saved because fclose may change errno before the write error is reported.
    const int writeErrno = errno;
    // release() gives up ownership first, so the stream is not closed a second time. A failed
    // close counts as a failed job, since it can mean lost data.
    const bool closed = std::fclose(file_.release()) == 0;
    if (!written || !closed) {
        error = errorForErrno(written ? errno : writeErrno);
        cancel();
        return false;
    }
    open_ = false;
    sink_.reset();
    return true;
}

bool PrintJob::setCopies(const PageCopies& copies) {
    // One copy needs no request to the scheduler.
    if (copies.copies == 1) {
        return true;
    }
    const CupsLibrary& cups = http_.cups();
    char uri[256];
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          cups.ippPort(), "/jobs/%d", id_);
    ipp_t* request = cups.ippNewRequest(IPP_OP_SET_JOB_ATTRIBUTES);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups.cupsUser());
    cups.ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", copies.copies);
    cups.ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "multiple-document-handling", nullptr,
                      copies.collate ? "separate-documents-collated-copies"
                                     : "separate-documents-uncollated-copies");
    // cupsDoRequest frees the request itself, so only the response is deleted here; the outcome is
    // read from cupsLastError.
    cups.ippDelete(cups.cupsDoRequest(http_.get(), request, "/jobs"));
    return ippSucceeded(cups.cupsLastError());
}

bool PrintJob::send(std::FILE* data, DWORD& error) {
    error = ERROR_SUCCESS;
    // The stream has just been written, so it is flushed and rewound before being read from the
    // start.
    if (std::fflush(data) != 0 || std::fseek(data, 0, SEEK_SET) != 0) {
        error = ERROR_WRITE_FAULT;
        return false;
    }
    const CupsLibrary& cups = http_.cups();
    if (cups.cupsStartDocument(http_.get(), queue_.c_str(), id_, name_.c_str(),
                               CUPS_FORMAT_POSTSCRIPT, 1) != HTTP_STATUS_CONTINUE) {
        error = errorForIppStatus(cups.cupsLastError());
        return false;
    }
    char buffer[32768];
    bool streamed = true;
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, data)) > 0;) {
        if (cups.cupsWriteRequestData(http_.get(), buffer, n) != HTTP_STATUS_CONTINUE) {
            streamed = false;
            break;
        }
    }
    // Also called after a failed write, to end the request that was started. In that case the
    // write fault is reported, not this status.
    const ipp_status_t status = cups.cupsFinishDocument(http_.get(), queue_.c_str());
    if (!streamed || !ippSucceeded(status)) {
        error = streamed ? errorForIppStatus(status) : ERROR_WRITE_FAULT;
        return false;
    }
    return true;
}

// open_ is cleared first so the destructor does not cancel again. On the file route the streams
// are closed before the partial output is removed.
void PrintJob::cancel() {
    open_ = false;
    if (!path_.empty()) {
        sink_.reset();
        file_.reset();
        std::remove(path_.c_str());
        return;
    }
    // An id of 0 means that no job was created, so the scheduler has nothing to cancel.
    if (id_ != 0 && http_) {
        http_.cups().cupsCancelJob2(http_.get(), queue_.c_str(), id_, 0);
    }
}

} // namespace Gdiplus::detail::printing
