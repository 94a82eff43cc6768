#include "services/audio_fade_action.h"

#include <utility>

#include "services/engine/scene/node.h"

AudioFadeAction* AudioFadeAction::create(const std::string& key, float from, float to, float duration,
                                         std::function<void()> endStep) {
    return engine::createWithInit<AudioFadeAction>(key, from, to, duration, std::move(endStep));
}

bool AudioFadeAction::init(const std::string& key, float from, float to, float duration,
                           std::function<void()> endStep) {
    key_ = key;
    from_ = from;
    to_ = to;
    endStep_ = std::move(endStep);
    return initWithDuration(duration);
}

void AudioFadeAction::stop() {
    ActionInterval::stop();
    if (!endStep_) return;
    // Moved out first: the end step runs once, and it may free what holds this action.
    std::function<void()> endStep = std::move(endStep_);
    endStep_ = nullptr;
    endStep();
}

void AudioFadeAction::update(float t) {
    if (!target_) return;
    const float value = t >= 1.f ? to_ : to_ - (to_ - from_) * (1.f - t);
    target_->updateTweenAction(value, key_);
}
