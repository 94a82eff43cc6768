#pragma once
// Captures the engine's log lines while it lives, so a test can check what was said.

#include <string>
#include <vector>

#include "services/engine/core/log.h"

namespace velmora_test {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether some line is exactly `line`, and how many are.
    bool has(const std::string& line) const;
    int count(const std::string& line) const;
    // Whether some line contains `fragment`, and how many do.
    bool contains(const std::string& fragment) const;
    int countContaining(const std::string& fragment) const;

    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

}  // namespace velmora_test
