#include "services/audio_fade_action.h"

#include <utility>

AudioFadeAction* AudioFadeAction::create(const std::string& key, float from, float to, float duration,
                                         std::function<void()> endStep) {
    auto* fade = new AudioFadeAction();
    if (!fade->init(duration, key, from, to)) {
        delete fade;
        return nullptr;
    }
    fade->endStep_ = std::move(endStep);
    fade->autorelease();
    return fade;
}

void AudioFadeAction::stop() {
    ActionTween::stop();
    if (!endStep_) return;
    // Moved out first: the end step runs once, whatever it does to what holds this action.
    std::function<void()> endStep = std::move(endStep_);
    endStep_ = nullptr;
    endStep();
}
