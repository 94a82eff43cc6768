/*
 * Switches a node between hidden and shown from timed progress, saving its visibility at the start
 * and writing it back on stop.
 */
#include "services/engine/action/action_blink.h"

#include <cmath>

#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned int times) {
    return createWithInit<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned int times) {
    if (times == 0) {
        log("Blink: needs at least one blink");
        return false;
    }
    times_ = times;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    const float slice = 1.f / static_cast<float>(times_);
    // With times_ = 2 a slice is 0.5: t = 0.3 gives 0.3 > 0.25, shown; t = 0.6 leaves about 0.1,
    // hidden.
    target_->setVisible(std::fmod(t, slice) > slice / 2.f);
}

void Blink::stop() {
    // stop() clears target_, so a second call leaves the node alone.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace engine
