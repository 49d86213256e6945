#include "ve/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace ve {

namespace {

const char* priorityLetter(LogPriority p)
{
    switch (p) {
    case LogPriority::Verbose: return "V";
    case LogPriority::Debug: return "D";
    case LogPriority::Info: return "I";
    case LogPriority::Warn: return "W";
    case LogPriority::Error: return "E";
    }
    return "?";
}

void stderrSink(const LogRecord& r)
{
    std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(r.priority), r.tag.c_str(), r.message.c_str());
}

// Entry points called by the Java part log from their own thread, so the sink is guarded. The lock is
// recursive because a sink may itself log or swap the sink (a failed assertion inside a capturing test sink).
// Both are created on first use and never destroyed, so that static constructors and destructors can log.
std::recursive_mutex& sinkMutex()
{
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

std::shared_ptr<LogSink>& currentSink()
{
    static auto* sink = new std::shared_ptr<LogSink>(std::make_shared<LogSink>(stderrSink));
    return *sink;
}

std::string formatMessage(const char* format, va_list args)
{
    char buffer[512];
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, measure);
    va_end(measure);
    if (length < 0)
        return std::string("unprintable log message: ") + format;
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(length));
    // Long lines (a JSON parse error with its path) are kept whole rather than cut.
    std::string message(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(message.data(), message.size() + 1, format, args);
    return message;
}

} // namespace

LogSink setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    LogSink previous = *currentSink();
    currentSink() = std::make_shared<LogSink>(sink ? std::move(sink) : LogSink(stderrSink));
    return previous;
}

void logMessage(LogPriority priority, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogRecord record{priority, tag ? tag : "", formatMessage(format ? format : "", args)};
    va_end(args);
    std::lock_guard lock(sinkMutex());
    // Held here, so that a sink which replaces the sink while it runs is not destroyed under its own feet.
    std::shared_ptr<LogSink> sink = currentSink();
    (*sink)(record);
}

void reportAssert(const char* expression, const char* file, int line, const char* message)
{
    logMessage(LogPriority::Error, "assert", "%s:%d: %s (%s)", file, line, message ? message : "", expression);
}

} // namespace ve
