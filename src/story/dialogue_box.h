#pragma once
// A boxed line of dialogue with the speaker's medium portrait at one side, as the battle's messages
// strip shows it.

#include <string>

#include "services/engine/ui/layout.h"

enum class PortraitPosition : int { Left = 0, Right = 1 };

class DialogueBox : public engine::Layout {
  public:
    static DialogueBox* create(const engine::Size& size, const std::string& character,
                               const std::string& text, PortraitPosition position);
    const char* getTypeName() const override { return "DialogueBox"; }

  protected:
    DialogueBox() = default;
    bool init(const engine::Size& size, const std::string& character, const std::string& text,
              PortraitPosition position);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
