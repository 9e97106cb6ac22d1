/*
 * Formats each log line into a 512-byte stack buffer and hands it to the sink, or to stderr with a
 * prefix when no sink is set.
 */
#include "Classes/net/NetLog.h"

#include <cstdarg>
#include <cstdio>

namespace net {
namespace {
LogSink& sink()
{
    static LogSink s_sink;
    return s_sink;
}
} // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates longer lines instead of overflowing.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "[net] %s\n", line);
}

} // namespace net
