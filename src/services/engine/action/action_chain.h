#pragma once
// Base of the actions that run one child after another (sequence, repeat, repeat forever): when a child
// finishes, the next one starts at once and steps with the time left over, so consecutive zero-length
// steps all run in the same frame and a chain of delays ends in the frame its total time is reached.

#include "services/engine/action/action_composite.h"
#include "services/engine/core/ref.h"

namespace engine {

class ActionChain : public CompositeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

  protected:
    // The first child of a run.
    virtual FiniteTimeAction* firstLink() = 0;
    // The child after the one that just finished, or nothing when the chain is complete.
    virtual FiniteTimeAction* nextLink() = 0;
    // Whether a child started after another finished still steps in this frame.
    virtual bool continuesInSameStep() const { return true; }

  private:
    void startLink(FiniteTimeAction* link);

    FiniteTimeAction* current_ = nullptr;  // owned by the subclass
    bool currentRunning_ = false;
};

}  // namespace engine
