/*
 * Runs children in turn inside one step, feeding each finished child's leftover time to the next
 * until a child is still running, the chain ends or its run is cut short.
 */
#include "services/engine/action/action_chain.h"

namespace engine {

void ActionChain::startWithTarget(Node* target) {
    if (currentRunning_) {
        currentRunning_ = false;
        current_->stop();
    }
    ActionInterval::startWithTarget(target);
    overflow_ = 0.0;
    startLink(firstLink());
}

void ActionChain::startLink(FiniteTimeAction* link) {
    current_ = link;
    currentRunning_ = true;
    current_->startWithTarget(target_);
}

void ActionChain::step(float dt) {
    if (done_ || !currentRunning_) return;
    elapsed_ += dt;
    double time = dt;
    for (;;) {
        ChildStep result;
        // False means this run is over: current_ may already belong to a new run, so nothing more
        // is touched.
        if (!stepChild(current_, time, result)) return;
        if (!result.finished) return;
        currentRunning_ = false;
        FiniteTimeAction* next = nextLink();
        if (!next) {
            finish(result.overflow);
            return;
        }
        startLink(next);
        if (!continuesInSameStep()) return;
        // A 0.1 s child stepped by 0.25 s from its start leaves 0.15 s for the next one.
        time = result.overflow;
    }
}

void ActionChain::stop() {
    if (currentRunning_) {
        // Cleared before the child's stop(), so re-entering here cannot stop the same child twice.
        currentRunning_ = false;
        current_->stop();
    }
    CompositeAction::stop();
}

}  // namespace engine
