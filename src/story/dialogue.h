#pragma once
// One full-screen speech bubble: the speaker's portrait at the bottom, the bubble at the top and the line
// inside it. The ending style (the final stage's closing scene) has its own pictures, with the portrait
// in the middle and the bubble's tail turned the other way.

#include <string>

#include "services/engine/ui/layout.h"
#include "story/conversation_info.h"

class Dialogue : public engine::Layout {
  public:
    static Dialogue* create(const std::string& character, const std::string& text, DialoguePosition position,
                            bool ending);
    const char* getTypeName() const override { return "Dialogue"; }

  protected:
    Dialogue() = default;
    bool init(const std::string& character, const std::string& text, DialoguePosition position, bool ending);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
