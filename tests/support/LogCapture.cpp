/*
 * Collects log lines in memory so that tests can query them. Writers append under a mutex and
 * readers get copies made under the same one, so a result is a snapshot that later lines leave
 * alone. LogCapture installs its sink on construction and reinstates the earlier one on
 * destruction, so nested captures must end in reverse order.
 */
#include "support/LogCapture.h"

namespace TestSupport {

void CapturingSink::write(int severity, const Core::String& text) {
    // Converting before taking the lock keeps the critical section down to the append.
    LogEntry entry{severity, text.toUtf8()};
    const std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

std::vector<LogEntry> CapturingSink::entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> CapturingSink::lines(int severity) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const LogEntry& entry : entries_) {
        if (entry.severity == severity) {
            result.push_back(entry.text);
        }
    }
    return result;
}

int CapturingSink::count(int severity, const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines(severity)) {
        n += line == text ? 1 : 0;
    }
    return n;
}

// The public sink member is declared before previous_, so its default initialiser has already run
// when setSink receives it.
LogCapture::LogCapture(Traces traces) : traces_(traces), previous_(Core::Log::setSink(sink)) {
    if (traces_ == Traces::On) {
        Core::Log::setTraceEnabled(true);
    }
}

LogCapture::~LogCapture() {
    if (traces_ == Traces::On) {
        Core::Log::setTraceEnabled(false);
    }
    Core::Log::setSink(previous_);
}

} // namespace TestSupport
