#include "services/engine/action/action.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
    done_ = false;
    completed_ = false;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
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
    const double t = finished ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(static_cast<float>(t));
    if (finished) markDone();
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
    update(1.f);
    markDone();
}

}  // namespace engine
