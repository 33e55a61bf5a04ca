#include "Core/Log.h"

#include "Core/Application.h"
#include "Core/Exception.h"

#include "DefaultLogSinks.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Core {
namespace {

// The process-wide log. Never destroyed: threads that outlive main (a
// detached worker, a static object's destructor) may still log.
struct LogState {
    std::recursive_mutex mutex; // recursive: a sink that logs must not deadlock
    std::shared_ptr<LogSink> customSink;
    std::shared_ptr<LogSink> defaultSink;
    std::atomic<bool> traceEnabled{false};
    std::once_flag configured;
};

LogState& state() {
    static LogState* const instance = new LogState;
    return *instance;
}

// Reads "LogFile" and "LogTrace" once, before the first entry or the first
// override, so that an explicit setting always wins over the configuration.
LogState& configuredState() {
    LogState& s = state();
    std::call_once(s.configured, [&s] {
        s.traceEnabled = Application::getBoolConfigValue(String("LogTrace"), false);
        const std::string file =
            Application::getStringConfigValue(String("LogFile"), String()).toUtf8();
        auto standardError = std::make_shared<detail::StreamLogSink>(stderr);
        if (file.empty()) {
            s.defaultSink = standardError;
            return;
        }
        if (auto sink = detail::FileLogSink::open(file)) {
            s.defaultSink = std::move(sink);
            return;
        }
        const String reason = Exception::getLastSystemError();
        s.defaultSink = standardError;
        standardError->write(Log::Warning,
                             String(("Cannot open the log file '" + file + "': ").c_str()) +
                                 reason + String("; logging to standard error"));
    });
    return s;
}

void send(int severity, const String& text) {
    LogState& s = configuredState();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    LogSink& sink = s.customSink ? *s.customSink : *s.defaultSink;
    try {
        sink.write(severity, text);
    } catch (...) {
        // A failing sink loses the line, never the caller's work.
    }
}

} // namespace

LogSink::~LogSink() = default;

void Log::trace(const String& text) {
    if (isLoggingEnabled(Trace)) {
        send(Trace, text);
    }
}

void Log::warning(const String& text) {
    send(Warning, text);
}

void Log::error(const String& text) {
    send(Error, text);
}

bool Log::isLoggingEnabled(int severity) {
    switch (severity) {
    case Error:
    case Warning:
    case Info:
        return true;
    case Trace:
        return configuredState().traceEnabled.load(std::memory_order_relaxed);
    default:
        return false;
    }
}

std::shared_ptr<LogSink> Log::setSink(std::shared_ptr<LogSink> sink) {
    LogState& s = configuredState();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    return std::exchange(s.customSink, std::move(sink));
}

void Log::setTraceEnabled(bool enabled) {
    configuredState().traceEnabled = enabled;
}

} // namespace Core
