#pragma once
// The log as the tests read it: a sink that keeps every line it is given, and
// a scope that routes the log into one and puts the previous sink back.

#include "Core/Log.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

struct LogEntry {
    int severity;
    std::string text; // UTF-8
};

// Keeps every line, in order; safe to read while other threads log.
class CapturingSink final : public Core::LogSink {
public:
    void write(int severity, const Core::String& text) override;

    std::vector<LogEntry> entries() const;
    // The lines of one severity.
    std::vector<std::string> lines(int severity) const;
    // How many lines of the severity are exactly text.
    int count(int severity, const std::string& text) const;
    bool has(int severity, const std::string& text) const { return count(severity, text) > 0; }

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

// Routes the log into a CapturingSink while it lives. With Traces::On trace
// lines are written too (and switched off again at the end).
class LogCapture {
public:
    enum class Traces { AsConfigured, On };

    explicit LogCapture(Traces traces = Traces::AsConfigured);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const { return sink->entries(); }
    std::vector<std::string> lines(int severity) const { return sink->lines(severity); }
    int count(int severity, const std::string& text) const { return sink->count(severity, text); }
    bool has(int severity, const std::string& text) const { return sink->has(severity, text); }

    const std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();

private:
    const Traces traces_;
    std::shared_ptr<Core::LogSink> previous_;
};

} // namespace TestSupport
