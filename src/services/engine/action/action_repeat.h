#pragma once
// Repetition: Repeat runs an action a given number of times, RepeatForever without end. Each round
// restarts the action from the node's state at that moment and gets the time the previous round left
// over, so a repeated instant action runs all its rounds in one tick.

#include "services/engine/action/action_chain.h"

namespace engine {

class Repeat : public ActionChain {
  public:
    // Nothing (with a log line) for a missing action or zero times.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  protected:
    Repeat() = default;
    bool init(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* firstLink() override;
    FiniteTimeAction* nextLink() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 1;
    unsigned int round_ = 0;
};

// Never finishes (its duration is infinite). A round of zero length runs once per frame rather than
// looping within one.
class RepeatForever : public ActionChain {
  public:
    // Nothing (with a log line) for a missing action.
    static RepeatForever* create(FiniteTimeAction* action);
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  protected:
    RepeatForever() = default;
    bool init(FiniteTimeAction* action);
    FiniteTimeAction* firstLink() override { return inner_.get(); }
    FiniteTimeAction* nextLink() override { return inner_.get(); }
    bool continuesInSameStep() const override { return inner_->getDuration() > 0.f; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
