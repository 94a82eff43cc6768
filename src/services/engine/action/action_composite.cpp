/*
 * Steps a child for a composite and reports whether the composite's own run survived, and checks
 * lists of children for gaps.
 */
#include "services/engine/action/action_composite.h"

#include "services/engine/core/log.h"

namespace engine {

bool CompositeAction::stepChild(FiniteTimeAction* child, double dt, ChildStep& result) {
    const uint32_t run = getRunGeneration();
    child->step(static_cast<float>(dt));
    if (run != getRunGeneration()) return false;
    result.finished = child->isDone();
    if (!result.finished) return true;
    // Read before stop(), because code run from there could restart the child and reset its
    // overflow.
    result.overflow = child->getOverflow();
    child->stop();
    // The child's stop() may also end or restart the composite, so the generation is compared
    // again.
    return run == getRunGeneration();
}

void CompositeAction::finish(double overflow) {
    overflow_ = overflow;
    markDone();
}

bool allActionsPresent(const char* owner, const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("%s: needs at least one action", owner);
        return false;
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            // Positions are logged from 1: a null at index 0 of three reads "1 of 3".
            log("%s: action %zu of %zu is missing; every entry must be an action", owner, i + 1,
                actions.size());
            return false;
        }
    }
    return true;
}

}  // namespace engine
