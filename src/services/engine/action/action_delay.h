#pragma once
// Waits. A delay of 0 or less finishes in its first tick.

#include "services/engine/action/action.h"

namespace engine {

class DelayTime : public ActionInterval {
  public:
    // Nothing (with a log line) for a duration that is not finite.
    static DelayTime* create(float duration);

  protected:
    DelayTime() = default;
    bool init(float duration) { return initWithDuration(duration); }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
