/*
 * Runs an inner action on a fixed node while itself belonging to the node it was started on.
 * innerRunning_ ties start, step and stop together, so the inner action is stopped only while
 * active.
 */
#include "services/engine/action/action_targeted.h"

#include "services/engine/core/log.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createWithInit<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log("TargetedAction: needs both the node to drive and the action to run on it");
        return false;
    }
    forcedTarget_ = target;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void TargetedAction::startWithTarget(Node* target) {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    // The base receives the node this action runs on; only the inner action receives
    // forcedTarget_.
    ActionInterval::startWithTarget(target);
    overflow_ = 0.0;
    innerRunning_ = true;
    inner_->startWithTarget(forcedTarget_.get());
}

void TargetedAction::step(float dt) {
    if (done_ || !innerRunning_) return;
    elapsed_ += dt;
    ChildStep result;
    if (!stepChild(inner_.get(), dt, result) || !result.finished) return;
    // Cleared before finish, so a later stop() leaves the completed inner action alone; its unused
    // time is handed on.
    innerRunning_ = false;
    finish(result.overflow);
}

void TargetedAction::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    CompositeAction::stop();
}

}  // namespace engine
