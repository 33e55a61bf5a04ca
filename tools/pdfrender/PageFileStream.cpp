/*
 * Gives encoders a seekable stream whose target changes with each page. open starts an output,
 * either a temporary file or, for "-", a memory buffer; read, write, length and seek act on
 * whichever is set; finish turns it into a PendingOutput, and abandon discards it. A failed file
 * operation is stored by fail, after which checkOpen refuses further access and finish throws the
 * stored reason.
 */
#include "PageFileStream.h"

#include "Core/Exception.h"
#include "Core/IO/MemoryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace PdfRender {

namespace {

// Encoders write in pieces of a few hundred bytes to a few kilobytes.
constexpr std::size_t kFileBuffer = 256 * 1024;

// ".<name>.<process>-<n>.part" beside the final name: in the same folder, so
// that the rename that completes it never crosses a file system.
std::string temporaryNameFor(const std::string& path) {
    // Shared by all streams of the process, and atomic, so that two threads opening the same path
    // get different names. In process 412 the first name for "out/p.png" is
    // "out/.p.png.412-0.part".
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + "." + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + ".part";
}

} // namespace

PageFileStream::PageFileStream() = default;

PageFileStream::~PageFileStream() {
    abandon();
}

void PageFileStream::open(const std::string& path) {
    abandon();
    failed.reset();
    finalName = path;
    if (path == "-") {
        memory = Core::makeSmart<Core::IO::MemoryStream>();
        return;
    }
    temporaryName = temporaryNameFor(path);
    // Made new (never an existing file's), with the permissions a plain create
    // would give.
    const int fd = ::open(temporaryName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        // With the name cleared, a later abandon cannot remove a file this stream did not create.
        temporaryName.clear();
        throw WriteFailure(path, systemReason(error));
    }
    file.reset(fdopen(fd, "w+b"));
    if (!file) {
        // Saved first, since the close and the removal may change errno.
        const int error = errno;
        ::close(fd);
        std::remove(temporaryName.c_str());
        temporaryName.clear();
        throw WriteFailure(path, systemReason(error));
    }
    // The buffer size has to be set before any other operation on the file.
    std::setvbuf(file.get(), nullptr, _IOFBF, kFileBuffer);
    lastWasWrite = false;
}

PendingOutput PageFileStream::finish() {
    if (memory.get() != nullptr) {
        const auto* bytes = static_cast<Core::IO::MemoryStream*>(memory.get());
        PendingOutput out(std::vector<unsigned char>(bytes->bytes().begin(), bytes->bytes().end()));
        memory.reset();
        return out;
    }
    if (!file) {
        return {};
    }
    if (failed) {
        const WriteFailure failure = *failed;
        abandon();
        throw failure;
    }
    // Cleared so that a value left by an earlier call is not taken for the reason. The flush's
    // error wins over the close's, and EIO stands in when neither gave one.
    errno = 0;
    const bool flushed = std::fflush(file.get()) == 0;
    int error = errno;
    // Released before closing because fclose ends the FILE even when it fails; the deleter would
    // otherwise close it a second time.
    const bool closed = std::fclose(file.release()) == 0;
    if (!closed && error == 0) {
        error = errno;
    }
    if (!flushed || !closed) {
        const WriteFailure failure(finalName, systemReason(error != 0 ? error : EIO));
        abandon();
        throw failure;
    }
    // Emptying temporaryName hands the file over: a later abandon or the destructor no longer
    // removes it.
    return PendingOutput(std::exchange(temporaryName, std::string()), finalName);
}

void PageFileStream::abandon() noexcept {
    memory.reset();
    file.reset();
    if (!temporaryName.empty()) {
        std::remove(temporaryName.c_str());
        temporaryName.clear();
    }
}

void PageFileStream::fail(int error) {
    // Later failures are often consequences of the first, so they do not replace it.
    if (!failed) {
        failed.emplace(finalName, systemReason(error != 0 ? error : EIO));
    }
    Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
}

void PageFileStream::checkOpen() {
    if (!file && memory.get() == nullptr) {
        // The context wrote outside a page: a programming error of the caller.
        Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
    }
    if (failed) {
        // Nothing more goes to an output that lost bytes.
        Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
    }
}

int PageFileStream::read(Core::ByteArray& buffer, int start, int count) {
    checkOpen();
    if (memory.get() != nullptr) {
        return memory->read(buffer, start, count);
    }
    // The sum is taken in size_t, where two non-negative ints cannot overflow. Start 10 with count
    // 5 needs a buffer of at least 15 bytes.
    if (start < 0 || count < 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(count) > buffer.size()) {
        Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
    }
    // C demands a reposition or flush between writing and reading on one FILE; seeking by zero
    // satisfies it without moving.
    if (lastWasWrite && fseeko(file.get(), 0, SEEK_CUR) != 0) {
        fail(errno);
    }
    lastWasWrite = false;
    const std::size_t n =
        std::fread(buffer.ptr() + start, 1, static_cast<std::size_t>(count), file.get());
    // A short count alone is the end of the file and is returned as it is; only ferror makes it a
    // failure.
    if (n < static_cast<std::size_t>(count) && std::ferror(file.get()) != 0) {
        fail(errno);
    }
    return static_cast<int>(n);
}

void PageFileStream::write(const Core::ByteArray& buffer, int start, int count) {
    checkOpen();
    if (memory.get() != nullptr) {
        memory->write(buffer, start, count);
        return;
    }
    if (start < 0 || count < 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(count) > buffer.size()) {
        Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
    }
    if (count == 0) {
        return;
    }
    // The same rule in the other direction. It also runs before the first write after open or
    // seek, where it moves nothing.
    if (!lastWasWrite && fseeko(file.get(), 0, SEEK_CUR) != 0) {
        fail(errno);
    }
    lastWasWrite = true;
    errno = 0;
    if (std::fwrite(buffer.ptr() + start, 1, static_cast<std::size_t>(count), file.get()) !=
        static_cast<std::size_t>(count)) {
        fail(errno);
    }
}

std::int64_t PageFileStream::length() {
    checkOpen();
    if (memory.get() != nullptr) {
        return memory->length();
    }
    struct stat info {};
    errno = 0;
    // fstat sees only what has reached the system, so buffered bytes are flushed first.
    if (std::fflush(file.get()) != 0 || fstat(fileno(file.get()), &info) != 0) {
        fail(errno);
    }
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t PageFileStream::seek(std::int64_t offset, int origin) {
    checkOpen();
    if (memory.get() != nullptr) {
        return memory->seek(offset, origin);
    }
    std::int64_t base = 0;
    if (origin == Current) {
        // Unlike fstat, ftello takes buffered bytes into account, so no flush is needed here.
        base = ftello(file.get());
    } else if (origin == End) {
        base = length();
    } else if (origin != Begin) {
        Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
    }
    // Refuses a target before the start: from base 100 an offset of -100 gives 0, while -101
    // raises. A failed ftello, which returns -1, ends here as well.
    if (base < 0 || (offset < 0 && base < -offset)) {
        Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
    }
    const std::int64_t target = base + offset;
    errno = 0;
    if (fseeko(file.get(), static_cast<off_t>(target), SEEK_SET) != 0) {
        fail(errno);
    }
    // The seek itself allows a read or a write next.
    lastWasWrite = false;
    return target;
}

} // namespace PdfRender
