/*
 * Blends a node's opacity from the value found at the start to a fixed end; the in and out
 * variants only preset that end.
 */
#include "services/engine/action/action_fade.h"

#include "services/engine/action/action_interpolation.h"
#include "services/engine/scene/node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createWithInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on every start, so a rerun fades from the node's current opacity.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 255 to 0 at t = 0.25 the blend is 191.25, set as 191.
    target_->setOpacity(interpolate(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return createWithInit<FadeIn>(duration, uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createWithInit<FadeOut>(duration, uint8_t{0});
}

}  // namespace engine
