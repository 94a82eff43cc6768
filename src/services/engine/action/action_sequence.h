#pragma once
// Runs actions one after another; lasts as long as all of them together (steps of 0 or negative length
// count as 0). Time left over when a step finishes flows into the next one in the same frame.

#include <initializer_list>
#include <vector>

#include "services/engine/action/action_chain.h"

namespace engine {

class Sequence : public ActionChain {
  public:
    // Nothing (with a log line) when the list is empty or holds a missing action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c).
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create({first, rest...});
    }

  protected:
    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    FiniteTimeAction* firstLink() override;
    FiniteTimeAction* nextLink() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t index_ = 0;
};

}  // namespace engine
