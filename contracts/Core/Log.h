#pragma once

#include "Core/String.h"

#include <memory>

namespace Core {

// Where log lines go. A sink may be called from any thread at the same time;
// Log serialises the calls it makes, so a sink need not lock.
class ORVANE_API LogSink {
public:
    virtual ~LogSink();
    virtual void write(int severity, const String& text) = 0;
};

// The process-wide log with two severities that this library uses, trace and
// warning (error is for the exceptions' own entries). Callers that format
// arguments for a trace ask isLoggingEnabled(Log::Trace) first, so that the
// formatting costs nothing when traces are off.
//
// Defaults, read once from the configuration (Core::Application): the sink is
// standard error, or the file named by "LogFile"; traces are written when
// "LogTrace" is true. setSink and setTraceEnabled override them.
class ORVANE_API Log {
public:
    static constexpr int Error = 1;
    static constexpr int Warning = 2;
    static constexpr int Info = 4;
    static constexpr int Trace = 8;

    static void trace(const String& text);
    static void warning(const String& text);
    static void error(const String& text);
    static bool isLoggingEnabled(int severity);

    // Replaces the sink (null restores the default one) and returns the previous
    // one: the sink set before, or null when the default one was in use.
    static std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink);
    static void setTraceEnabled(bool enabled);
};

} // namespace Core
