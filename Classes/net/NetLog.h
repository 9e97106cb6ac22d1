#pragma once
// Log line sink of the network layer. The game core points it at the on-screen game log;
// until then lines go to stderr. Never pass passwords, login ids or receipts here.
#include <functional>
#include <string>

namespace net {

using LogSink = std::function<void(const std::string& line)>;

// Replaces the sink; an empty function restores the stderr default.
void setLogSink(LogSink sink);

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace net
