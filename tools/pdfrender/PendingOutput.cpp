/*
 * Holds one finished output until it is committed to its destination or discarded. The temporary
 * path and the standard output flag mark an object as holding something; moving, committing and
 * discarding all clear them. A moved-from object therefore removes no file when destroyed, and a
 * second commit does nothing.
 */
#include "PendingOutput.h"

#include "WriteFailure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace PdfRender {

std::string systemReason(int error) {
    char buffer[256];
    // The GNU strerror_r: the text may be static rather than in buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

PendingOutput::PendingOutput(std::string temporaryPath, std::string finalPath)
    : temporary(std::move(temporaryPath)), finalName(std::move(finalPath)) {}

PendingOutput::PendingOutput(std::vector<unsigned char> standardOutputBytes)
    : finalName("-"), toStandardOutput(true), bytes(std::move(standardOutputBytes)) {}

// std::exchange leaves the source's path definitely empty; a plain move only promises some valid
// value, and the source's destructor would remove whatever file it named.
PendingOutput::PendingOutput(PendingOutput&& other) noexcept
    : temporary(std::exchange(other.temporary, std::string())),
      finalName(std::move(other.finalName)),
      toStandardOutput(std::exchange(other.toStandardOutput, false)),
      bytes(std::move(other.bytes)) {}

PendingOutput& PendingOutput::operator=(PendingOutput&& other) noexcept {
    if (this != &other) {
        // The output held so far must go first, or its temporary file would stay on disk without
        // an owner.
        discard();
        temporary = std::exchange(other.temporary, std::string());
        finalName = std::move(other.finalName);
        toStandardOutput = std::exchange(other.toStandardOutput, false);
        bytes = std::move(other.bytes);
    }
    return *this;
}

PendingOutput::~PendingOutput() {
    discard();
}

void PendingOutput::commit() {
    if (toStandardOutput) {
        toStandardOutput = false;
        const std::vector<unsigned char> out = std::move(bytes);
        // Cleared so that a stale value is not reported as the cause; a failure that sets no errno
        // is reported as EIO.
        errno = 0;
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
            std::fflush(stdout) != 0) {
            throw WriteFailure("-", systemReason(errno != 0 ? errno : EIO));
        }
        return;
    }
    if (temporary.empty()) {
        return;
    }
    if (std::rename(temporary.c_str(), finalName.c_str()) != 0) {
        // Saved before discard, whose remove call can overwrite errno.
        const int error = errno;
        discard();
        throw WriteFailure(finalName, systemReason(error));
    }
    temporary.clear();
}

void PendingOutput::discard() noexcept {
    if (!temporary.empty()) {
        std::remove(temporary.c_str());
        temporary.clear();
    }
    toStandardOutput = false;
    bytes.clear();
}

} // namespace PdfRender
