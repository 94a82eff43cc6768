/*
 * Formats a message into a string and passes it to the current sink, which setLogSink swaps.
 */
#include "services/engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

void writeToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

LogSink& currentSink() {
    static LogSink sink = writeToStderr;
    return sink;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // The first pass only measures. It uses up its argument list, hence the copy; a negative
    // result means a formatting error and yields an empty line.
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    currentSink()(line);
}

LogSink setLogSink(LogSink sink) {
    LogSink previous = currentSink();
    // The sink never becomes empty, so log can call it unchecked.
    currentSink() = sink ? std::move(sink) : LogSink(writeToStderr);
    return previous;
}

}  // namespace engine
