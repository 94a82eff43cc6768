#pragma once
// Logging: one printf-style line per call, to a sink that tests capture and the runner prints.

#include <functional>
#include <string>

namespace engine {

// Writes one log line. A trailing newline in the text is not needed and is dropped.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line, without its newline. The default sink writes to standard error.
using LogSink = std::function<void(const std::string& line)>;

// Replaces the sink and returns the previous one; an empty sink restores the default.
LogSink setLogSink(LogSink sink);

}  // namespace engine
