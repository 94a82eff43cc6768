#pragma once
// Runs actions side by side; lasts as long as the longest of them. Each part is stopped when it finishes.

#include <initializer_list>
#include <vector>

#include "services/engine/action/action_composite.h"
#include "services/engine/core/ref.h"

namespace engine {

class Spawn : public CompositeAction {
  public:
    // Nothing (with a log line) when the list is empty or holds a missing action.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Spawn::create(a, b, c).
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest) {
        return create({first, rest...});
    }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

  protected:
    Spawn() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        bool running = false;
    };
    std::vector<Part> parts_;
};

}  // namespace engine
