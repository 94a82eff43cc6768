#include "services/engine/action/action.h"

#include <algorithm>
#include <cmath>

#include "services/engine/core/log.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
const float kLastBeforeEnd = std::nextafter(1.f, 0.f);
}  // namespace

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
    done_ = false;
    completed_ = false;
    ++runGeneration_;
}

void Action::stop() {
    target_ = nullptr;
    ++runGeneration_;
}

bool ActionInterval::initWithDuration(float duration) {
    if (!std::isfinite(duration)) {
        log("Action: duration %f refused; it must be a finite number of seconds (0 or less finishes at once)",
            duration);
        return false;
    }
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    const bool finished = duration_ <= 0.f || elapsed_ + kTimeEpsilon >= duration_;
    const uint32_t run = runGeneration_;
    stepTo(finished);
    // The update may have stopped or restarted this action (a call step running it again).
    if (finished && run == runGeneration_) markDone();
}

void ActionInterval::stepTo(bool finished) {
    // A step short of the end must not round up to 1 in float: t = 1 belongs to the last step alone.
    update(finished
               ? 1.f
               : std::min(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)), kLastBeforeEnd));
}

double ActionInterval::getOverflow() const {
    if (!done_) return 0.0;
    return std::max(0.0, elapsed_ - std::max(0.f, duration_));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    overflow_ = 0.0;
}

void ActionInstant::step(float dt) {
    if (done_) return;
    overflow_ = std::max(0.f, dt);
    const uint32_t run = runGeneration_;
    update(1.f);
    if (run == runGeneration_) markDone();
}

}  // namespace engine
