#pragma once
// The selected student's panel in the messages strip: its portrait and its command buttons (heal,
// ascension, release, skill for exotic matter, skill for an item), or what keeps it busy.

#include <string>

#include "battle_ui/selection_commands.h"
#include "services/engine/ui/layout.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class ActionButton;
class Student;

class SelectionBox : public engine::Layout {
  public:
    static SelectionBox* create(const engine::Size& size);
    const char* getTypeName() const override { return "SelectionBox"; }

    void setStudent(Student* student, int cost, int exoticMatter, bool haraAlive);

    // The switches the messages box owns; they must outlive the box.
    void linkSwitches(const bool* skillsDisabled, const bool* ascensionDisabled, const bool* ressingDisabled);

    SelectionCommands commands;

  protected:
    SelectionBox() = default;
    bool init(const engine::Size& size);

  private:
    void showPortrait(const std::string& imageName);
    // Only the status text, for a student that takes no commands now.
    void showStatusOnly(const std::string& text);
    void showHeal(const Student& student, int cost, bool haraAlive);
    void showAscension(const Student& student, int cost);
    void showRelease(const Student& student);
    void showSkills(const Student& student, int exoticMatter);
    void setSkillsVisible(bool visible);

    engine::Sprite* portrait = nullptr;
    engine::Label* statusText = nullptr;
    ActionButton* healButton = nullptr;
    ActionButton* ascensionButton = nullptr;
    ActionButton* releaseButton = nullptr;
    ActionButton* skillButton = nullptr;
    ActionButton* itemSkillButton = nullptr;
    engine::Label* skillName = nullptr;
    float skillNameMaxWidth = 0.f;
    const bool* skillsDisabled = nullptr;
    const bool* ascensionDisabled = nullptr;
    const bool* ressingDisabled = nullptr;
    // Whether the item-skill picture is drawn in grayscale now (it starts in colour).
    bool itemSkillGray = false;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
