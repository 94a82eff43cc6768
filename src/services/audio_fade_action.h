#pragma once
// A fade of a named volume, run on the node that owns the volume: over its duration it hands the values
// from `from` to `to` to the node's updateTweenAction(value, key), the last step exactly `to`, and then,
// in the same frame, runs its end step. A fade cut short (its node leaves the scene with its actions, or
// they are stopped) runs the end step too, when it stops: the end step puts the player's volume back, and
// a scene left in the middle of a fade must not leave the game at a fraction of that volume.
//
// Values follow value tweens: to - (to - from) * (1 - t), so a descending range works as well.

#include <functional>
#include <string>

#include "services/engine/action/action.h"

class AudioFadeAction : public engine::ActionInterval {
  public:
    static AudioFadeAction* create(const std::string& key, float from, float to, float duration,
                                   std::function<void()> endStep);

    void stop() override;
    void update(float t) override;

  private:
    AudioFadeAction() = default;
    bool init(const std::string& key, float from, float to, float duration, std::function<void()> endStep);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

    std::string key_;
    float from_ = 0.f;
    float to_ = 0.f;
    std::function<void()> endStep_;
};
