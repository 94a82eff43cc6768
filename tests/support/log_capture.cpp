/*
 * Swaps in a log sink that stores each line, answers queries by scanning the stored lines, and
 * puts the previous sink back on destruction.
 */
#include "support/log_capture.h"

#include <algorithm>

namespace velmora_test {

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay where it is; nested captures must end in
    // reverse order.
    previous_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink(previous_);
}

bool LogCapture::has(const std::string& line) const {
    return count(line) > 0;
}

int LogCapture::count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool LogCapture::contains(const std::string& fragment) const {
    return countContaining(fragment) > 0;
}

int LogCapture::countContaining(const std::string& fragment) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

}  // namespace velmora_test
