#include "ve/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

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

// Entry points called by the Java part log from their own thread, so the sink is guarded.
std::mutex g_sinkMutex;
LogSink g_sink = stderrSink;

} // namespace

LogSink setLogSink(LogSink sink)
{
    std::lock_guard lock(g_sinkMutex);
    LogSink previous = std::move(g_sink);
    g_sink = sink ? std::move(sink) : LogSink(stderrSink);
    return previous;
}

void logMessage(LogPriority priority, const char* tag, const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogRecord record{priority, tag ? tag : "", buffer};
    std::lock_guard lock(g_sinkMutex);
    g_sink(record);
}

void reportAssert(const char* expression, const char* file, int line, const char* message)
{
    logMessage(LogPriority::Error, "assert", "%s:%d: %s (%s)", file, line, message ? message : "", expression);
}

} // namespace ve
