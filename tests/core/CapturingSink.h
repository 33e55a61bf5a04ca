#pragma once

#include "Core/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace CoreTests {

struct LogEntry {
    int severity;
    std::string text;
};

// Keeps every line it is given. The log serialises calls, so no lock here.
class CapturingSink final : public Core::LogSink {
public:
    void write(int severity, const Core::String& text) override {
        entries.push_back({severity, text.toUtf8()});
    }
    std::vector<LogEntry> entries;
};

// Routes the log into a CapturingSink for the life of the scope.
class ScopedCapture {
public:
    ScopedCapture() : previous(Core::Log::setSink(sink)) {}
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;
    ~ScopedCapture() { Core::Log::setSink(previous); }

    const std::vector<LogEntry>& entries() const { return sink->entries; }
    std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();

private:
    std::shared_ptr<Core::LogSink> previous;
};

} // namespace CoreTests
