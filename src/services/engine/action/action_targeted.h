#pragma once
// Runs an action on another node: a sequence on one node can drive others. The action stays on the node
// it was run on (for pause, stop and tags) and keeps the driven node alive while it exists.

#include "services/engine/action/action_composite.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/node.h"

namespace engine {

class TargetedAction : public CompositeAction {
  public:
    // Nothing (with a log line) for a missing node or action.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    Node* getForcedTarget() const { return forcedTarget_.get(); }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

  protected:
    TargetedAction() = default;
    bool init(Node* target, FiniteTimeAction* action);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
    bool innerRunning_ = false;
};

}  // namespace engine
