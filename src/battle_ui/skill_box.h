#pragma once
// A skill cut-in in the messages strip: the character's action picture and the skill's name.

#include <string>

#include "battle_ui/skill_type.h"
#include "services/engine/ui/layout.h"

class SkillBox : public engine::Layout {
  public:
    // `text` is kept for callers that name the skill themselves; the shown name follows the type.
    static SkillBox* create(const engine::Size& size, const std::string& key, SkillType type,
                            const std::string& text);
    const char* getTypeName() const override { return "SkillBox"; }

  protected:
    SkillBox() = default;
    bool init(const engine::Size& size, const std::string& key, SkillType type, const std::string& text);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
