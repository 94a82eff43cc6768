/*
 * Reports a changing number to the target under a key, leaving its use to the receiver.
 */
#include "services/engine/action/action_tween.h"

#include <cmath>

#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return createWithInit<ActionTween>(duration, key, from, to);
}

bool ActionTween::init(float duration, const std::string& key, float from, float to) {
    if (!std::isfinite(from) || !std::isfinite(to)) {
        log("ActionTween: range %f to %f for '%s' refused; both ends must be finite", from, to, key.c_str());
        return false;
    }
    key_ = key;
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

void ActionTween::update(float t) {
    if (t >= 1.f) {
        target_->updateTweenAction(to_, key_);
        return;
    }
    // From 0 to 10, t 0.25 sends 10 - 10 * 0.75 = 2.5.
    float value = to_ - (to_ - from_) * (1.f - t);
    // Receivers compare with the end value: only the last step may deliver it, however close it gets.
    if (value == to_ && from_ != to_) value = std::nextafter(to_, from_);
    target_->updateTweenAction(value, key_);
}

}  // namespace engine
