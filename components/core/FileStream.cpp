#include "Core/IO/FileStream.h"

#include "Core/Exception.h"
#include "Core/Messages.h"

#include "StreamChecks.h"

#include <cerrno>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <utility>

namespace Core::IO {
namespace {

[[noreturn]] void raiseAccessFailed(const String& path, int line) {
    const String reason = Exception::getLastSystemError();
    raise(Exception(Messages::FileAccessFailed, VariantArray().add(path).add(reason)), "FileStream",
          line);
}

} // namespace

FileStream::FileStream(const String& fileName, Mode mode) : path(fileName) {
    const std::string name = path.toUtf8();
    // "e": close on exec, so that child processes do not inherit the file.
    file = std::fopen(name.c_str(), mode == Read ? "rbe" : "w+be");
    if (file == nullptr) {
        const String reason = Exception::getLastSystemError();
        raise(Exception(Messages::FileOpenFailed, VariantArray().add(path).add(reason)),
              "FileStream", __LINE__);
    }
}

FileStream::~FileStream() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

int FileStream::read(ByteArray& buffer, int start, int count) {
    if (file == nullptr) {
        raise(Exception(Messages::StreamClosed), "FileStream", __LINE__);
    }
    detail::checkBufferRange(buffer, start, count, "FileStream", __LINE__);
    // C streams need a positioning call between a write and a read, and only
    // there: glibc's fseek flushes the buffer and refills it from the file.
    if (__fwriting(file) != 0) {
        std::fseek(file, 0, SEEK_CUR);
    }
    const std::size_t n =
        std::fread(buffer.ptr() + start, 1, static_cast<std::size_t>(count), file);
    if (n < static_cast<std::size_t>(count) && std::ferror(file) != 0) {
        std::clearerr(file);
        raiseAccessFailed(path, __LINE__);
    }
    return static_cast<int>(n);
}

void FileStream::write(const ByteArray& buffer, int start, int count) {
    if (file == nullptr) {
        raise(Exception(Messages::StreamClosed), "FileStream", __LINE__);
    }
    detail::checkBufferRange(buffer, start, count, "FileStream", __LINE__);
    if (count == 0) {
        return;
    }
    // Only after a read (see read): a seek before every write turned each
    // small write of an encoder into a flush, a seek and a 4 KiB read-back.
    if (__freading(file) != 0) {
        std::fseek(file, 0, SEEK_CUR);
    }
    const std::size_t n =
        std::fwrite(buffer.ptr() + start, 1, static_cast<std::size_t>(count), file);
    if (n != static_cast<std::size_t>(count)) {
        std::clearerr(file);
        raiseAccessFailed(path, __LINE__);
    }
}

std::int64_t FileStream::length() {
    if (file == nullptr) {
        raise(Exception(Messages::StreamClosed), "FileStream", __LINE__);
    }
    // Buffered bytes count too.
    struct stat info {};
    if (std::fflush(file) != 0 || fstat(fileno(file), &info) != 0) {
        raiseAccessFailed(path, __LINE__);
    }
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t FileStream::seek(std::int64_t offset, int origin) {
    if (file == nullptr) {
        raise(Exception(Messages::StreamClosed), "FileStream", __LINE__);
    }
    const off_t current = ftello(file);
    if (current < 0) {
        raiseAccessFailed(path, __LINE__);
    }
    // The length (a flush and a stat) only when the end is the origin.
    const std::int64_t end = origin == End ? length() : 0;
    const std::int64_t target =
        detail::seekTarget(offset, origin, current, end, "FileStream", __LINE__);
    // Asking for the position moves nothing, and must not flush either.
    if (target != current && fseeko(file, static_cast<off_t>(target), SEEK_SET) != 0) {
        raiseAccessFailed(path, __LINE__);
    }
    return target;
}

void FileStream::close() {
    if (file == nullptr) {
        return;
    }
    const int result = std::fclose(std::exchange(file, nullptr));
    if (result != 0) {
        raiseAccessFailed(path, __LINE__);
    }
}

} // namespace Core::IO
