#pragma once
// A value tween: every step reports the current value under `key` to the target's
// updateTweenAction(value, key). Each step sends to - (to - from) * (1 - t); the last step sends `to`
// exactly, once. Descending ranges work the same way.

#include <string>

#include "services/engine/action/action.h"

namespace engine {

class ActionTween : public ActionInterval {
  public:
    // Nothing (with a log line) for a value that is not finite.
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    const std::string& getKey() const { return key_; }
    void update(float t) override;

  protected:
    ActionTween() = default;
    bool init(float duration, const std::string& key, float from, float to);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    std::string key_;
    float from_ = 0.f;
    float to_ = 0.f;
};

}  // namespace engine
