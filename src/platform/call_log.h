#pragma once
// What a platform stand-in was asked to do, in order, so tests and the runner can check it.

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

class CallLog {
  public:
    void record(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& calls() const { return calls_; }
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call));
    }
    bool empty() const { return calls_.empty(); }
    void clear() { calls_.clear(); }

  private:
    std::vector<std::string> calls_;
};

}  // namespace platform
