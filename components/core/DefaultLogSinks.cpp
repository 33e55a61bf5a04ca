/*
 * Turns log entries into timestamped lines and writes them to a C stream. Both sinks go through
 * writeLine(), which formats the whole line first, then writes and flushes it. They differ in
 * ownership: the file sink closes its stream, the other leaves it open.
 */
#include "DefaultLogSinks.h"

#include <chrono>
#include <ctime>

namespace Core::detail {
namespace {

const char* severityName(int severity) noexcept {
    switch (severity) {
    case Log::Error:
        return "ERROR";
    case Log::Warning:
        return "WARNING";
    case Log::Info:
        return "INFO";
    case Log::Trace:
        return "TRACE";
    default:
        return "LOG";
    }
}

void writeLine(std::FILE* out, int severity, const String& text) noexcept {
    try {
        const std::string line = formatLogLine(severity, text);
        // The line goes out in one call, so that its parts are not written separately. The result
        // is not checked.
        std::fwrite(line.data(), 1, line.size(), out);
        std::fflush(out);
    } catch (...) {
        // A log line that cannot be built (out of memory) is dropped; logging
        // never makes the caller fail.
    }
}

} // namespace

std::string formatLogLine(int severity, const String& text) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part below a second: 1234567 ms since the epoch gives 567.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    const std::size_t used = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    // Continues at the terminating null that strftime left, and cannot run past the rest of the
    // buffer.
    std::snprintf(stamp + used, sizeof stamp - used, ".%03dZ", static_cast<int>(millis));
    std::string line(stamp);
    line += ' ';
    line += severityName(severity);
    line += ' ';
    line += text.toUtf8();
    line += '\n';
    return line;
}

void StreamLogSink::write(int severity, const String& text) {
    writeLine(out, severity, text);
}

std::shared_ptr<FileLogSink> FileLogSink::open(const std::string& path) {
    // "a" puts every write at the end of the file; "e" closes it on exec, so child processes do
    // not inherit it.
    std::FILE* file = std::fopen(path.c_str(), "ae");
    if (file == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<FileLogSink>(new FileLogSink(file));
}

// The stream is never null here, since open() creates a sink only after fopen has succeeded.
FileLogSink::~FileLogSink() {
    std::fclose(out);
}

void FileLogSink::write(int severity, const String& text) {
    writeLine(out, severity, text);
}

} // namespace Core::detail
