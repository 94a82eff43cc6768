/*
 * Drives several actions on one node with the same time step and finishes when none is left
 * running. Each part's running flag decides whether it is stepped and whether a stop or restart
 * has to stop it.
 */
#include "services/engine/action/action_spawn.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!allActionsPresent("Spawn", actions)) return false;
    float longest = 0.f;
    for (FiniteTimeAction* action : actions) {
        parts_.push_back(Part{action, false});
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    // Parts still active from an earlier run are stopped before the new start. The flag is cleared
    // first, so a nested stop() does not stop the same part twice.
    for (Part& part : parts_) {
        if (part.running) {
            part.running = false;
            part.action->stop();
        }
    }
    ActionInterval::startWithTarget(target);
    overflow_ = 0.0;
    for (Part& part : parts_) {
        part.running = true;
        part.action->startWithTarget(target);
    }
}

void Spawn::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    bool anyRunning = false;
    // The part that ends last leaves the least time over.
    double overflow = std::numeric_limits<double>::infinity();
    for (Part& part : parts_) {
        if (!part.running) continue;
        ChildStep result;
        if (!stepChild(part.action.get(), dt, result)) return;
        if (result.finished) {
            part.running = false;
            // If a step leaves one part 0.4 seconds over and another 0.2, the spawn passes on 0.2.
            // Parts that finished in earlier steps have no say, as the minimum is taken afresh
            // each step.
            overflow = std::min(overflow, result.overflow);
        } else {
            anyRunning = true;
        }
    }
    // The value is still infinite when no part finished in this step, and then nothing is left
    // over.
    if (!anyRunning) finish(std::isinf(overflow) ? 0.0 : overflow);
}

void Spawn::stop() {
    for (Part& part : parts_) {
        if (part.running) {
            part.running = false;
            part.action->stop();
        }
    }
    CompositeAction::stop();
}

}  // namespace engine
