#pragma once
// A fade of a named volume, run on the node that owns the volume: a value tween (the node's
// updateTweenAction gets the values from `from` to `to`, the last step exactly `to`) followed, in the
// same frame, by an end step. A fade cut short (its node leaves the scene with its actions, or they are
// stopped) runs the end step too, when it stops: the end step puts the player's volume back, and a scene
// left in the middle of a fade must not leave the game at a fraction of that volume.

#include <functional>
#include <string>

#include "services/engine/action/action_tween.h"

class AudioFadeAction : public engine::ActionTween {
  public:
    // Nothing (logged) for a range that is not finite.
    static AudioFadeAction* create(const std::string& key, float from, float to, float duration,
                                   std::function<void()> endStep);

    void stop() override;

  private:
    AudioFadeAction() = default;

    std::function<void()> endStep_;
};
