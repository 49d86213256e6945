#pragma once
// The platform log. Every diagnostic of the engine and the game goes through one replaceable sink
// (stderr by default) so that tests can capture and assert on it.
#include <functional>
#include <string>

namespace ve {

enum class LogPriority { Verbose, Debug, Info, Warn, Error };

struct LogRecord {
    LogPriority priority;
    std::string tag;
    std::string message;
};

using LogSink = std::function<void(const LogRecord&)>;

// Installs a sink; an empty one restores the stderr sink. Returns the previous sink.
LogSink setLogSink(LogSink sink);
void logMessage(LogPriority priority, const char* tag, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Non-fatal assertion: logs under the tag "assert" and lets the caller fall back to a safe path.
void reportAssert(const char* expression, const char* file, int line, const char* message);

} // namespace ve

#define VE_ASSERT(cond, msg) ((cond) ? (void)0 : ::ve::reportAssert(#cond, __FILE__, __LINE__, (msg)))
#define VE_LOGD(tag, ...) ::ve::logMessage(::ve::LogPriority::Debug, tag, __VA_ARGS__)
#define VE_LOGI(tag, ...) ::ve::logMessage(::ve::LogPriority::Info, tag, __VA_ARGS__)
#define VE_LOGW(tag, ...) ::ve::logMessage(::ve::LogPriority::Warn, tag, __VA_ARGS__)
#define VE_LOGE(tag, ...) ::ve::logMessage(::ve::LogPriority::Error, tag, __VA_ARGS__)
