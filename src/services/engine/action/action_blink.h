#pragma once
// Blinks: over `duration` seconds the node is hidden for the first half and shown for the second half of
// each of `times` equal slices. Stopping (finished or not) gives the node back the visibility it had
// when the blink started.

#include "services/engine/action/action.h"

namespace engine {

class Blink : public ActionInterval {
  public:
    // Nothing (with a log line) for a duration that is not finite or zero times.
    static Blink* create(float duration, unsigned int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    Blink() = default;
    bool init(float duration, unsigned int times);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    unsigned int times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
