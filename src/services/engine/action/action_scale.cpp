/*
 * Interpolates a node's two scale axes independently from the values found at the start. ScaleBy
 * shares the checks, storage and update of ScaleTo and differs only in how the end scales are
 * worked out.
 */
#include "services/engine/action/action_scale.h"

#include <cmath>

#include "services/engine/action/action_interpolation.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        log("Scale: scale (%f, %f) refused; it must be finite", scaleX, scaleY);
        return false;
    }
    if (!initWithDuration(duration)) return false;
    argX_ = scaleX;
    argY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The ends are kept apart from the arguments so that ScaleBy can recompute them on each start
    // without losing its factors.
    endX_ = argX_;
    endY_ = argY_;
}

void ScaleTo::update(float t) {
    target_->setScaleX(interpolate(startX_, endX_, t));
    target_->setScaleY(interpolate(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scales read by the base call above. A scale of 2 with factor 1.5 ends at 3,
    // and a second run from there ends at 4.5.
    endX_ = startX_ * argX_;
    endY_ = startY_ * argY_;
}

}  // namespace engine
