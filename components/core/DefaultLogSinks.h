#pragma once

#include "Core/Log.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Core::detail {

// "2026-12-22T17:03:04.123Z WARNING text": UTC time to the millisecond,
// the severity's name, the text in UTF-8.
std::string formatLogLine(int severity, const String& text);

// Writes lines to a C stream that it does not own (standard error).
class StreamLogSink final : public LogSink {
public:
    explicit StreamLogSink(std::FILE* stream) noexcept : out(stream) {}
    void write(int severity, const String& text) override;

private:
    std::FILE* out;
};

// Appends lines to a file, flushing each so that a crash loses nothing.
class FileLogSink final : public LogSink {
public:
    // Null when the file cannot be opened for appending.
    static std::shared_ptr<FileLogSink> open(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    void write(int severity, const String& text) override;

private:
    explicit FileLogSink(std::FILE* file) noexcept : out(file) {}
    std::FILE* out;
};

} // namespace Core::detail
