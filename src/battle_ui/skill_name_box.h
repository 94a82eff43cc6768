#pragma once
// The final stage's skill name: a box shown for a while above the field that then removes itself.

#include <functional>
#include <string>

#include "services/engine/ui/layout.h"

class SkillNameBox : public engine::Layout {
  public:
    // Adds a box to `layer`, fades it in, holds it `duration` s, fades it out, removes it, then `done`.
    static void showWithText(engine::Node* layer, const std::string& text, float duration,
                             std::function<void()> done);
    const char* getTypeName() const override { return "SkillNameBox"; }

  protected:
    SkillNameBox() = default;
    bool init(const std::string& text);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
