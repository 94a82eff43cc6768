#pragma once
// Base of the actions that drive other actions (sequence, spawn, repeats, targeted action).
//
// A composite steps its children from inside its own step; a child's step may run code (a call step) that
// stops or restarts the composite, or frees nodes. stepChild notices that and tells the caller to return
// at once. A child that finishes is stopped right away, once; stopping the composite stops the children
// still running.

#include <vector>

#include "services/engine/action/action.h"

namespace engine {

class CompositeAction : public ActionInterval {
  public:
    double getOverflow() const override { return done_ ? overflow_ : 0.0; }

  protected:
    struct ChildStep {
        bool finished = false;
        double overflow = 0.0;  // when finished: time of this step beyond the child's end
    };

    // Steps `child` by dt; when it finishes it is stopped. Returns false when the step stopped or
    // restarted this composite: the caller must return without touching its state.
    bool stepChild(FiniteTimeAction* child, double dt, ChildStep& result);
    // Marks the composite finished with `overflow` seconds left over.
    void finish(double overflow);

    double overflow_ = 0.0;
};

// Whether every entry is a real action; logs for the first missing one.
bool allActionsPresent(const char* owner, const std::vector<FiniteTimeAction*>& actions);

}  // namespace engine
