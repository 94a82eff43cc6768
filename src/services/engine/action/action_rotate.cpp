/*
 * Turns a node between two angles fixed at the start of the run. RotateBy adds its angle to the
 * node's current rotation; RotateTo reuses that start and then replaces the end with the nearest
 * equivalent of the requested angle.
 */
#include "services/engine/action/action_rotate.h"

#include <cmath>

#include "services/engine/action/action_interpolation.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWithInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    if (!std::isfinite(degrees)) {
        log("Rotate: angle %f refused; it must be finite", degrees);
        return false;
    }
    if (!initWithDuration(duration)) return false;
    degrees_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    end_ = start_ + degrees_;
}

void RotateBy::update(float t) {
    target_->setRotation(interpolate(start_, end_, t));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // The turn that reaches the angle the short way round, in [-180, 180].
    float turn = std::fmod(degrees_ - start_, 360.f);
    // From 350 to 10 the remainder is -340, which becomes a turn of +20 and an end of 370.
    if (turn > 180.f) turn -= 360.f;
    if (turn < -180.f) turn += 360.f;
    end_ = start_ + turn;
}

void RotateTo::update(float t) {
    // The last step writes the requested angle itself, since end_ may be a full turn away from it,
    // such as 370 for 10.
    target_->setRotation(t >= 1.f ? degrees_ : interpolate(start_, end_, t));
}

}  // namespace engine
