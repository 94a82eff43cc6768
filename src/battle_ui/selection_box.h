#pragma once
// The selected student's panel in the messages strip: its portrait and its command buttons (heal,
// ascension, release, skill for exotic matter, skill for an item), or what keeps it busy.
//
// In the final stage's mode the panel offers one action button instead of the first three: call the
// unit in (a wide button) while it is not on the field, then revive it when it has fainted or ascend it
// while it stands; both raise the final-stage action.

#include <string>

#include "battle_ui/selection_commands.h"
#include "services/engine/ui/layout.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class ActionButton;
class FinalStageUnit;
class Student;

class SelectionBox : public engine::Layout {
  public:
    static SelectionBox* create(const engine::Size& size, bool finalStage = false);
    const char* getTypeName() const override { return "SelectionBox"; }

    // Each mode takes only its own kind of unit; the other call does nothing.
    void setStudent(Student* student, int cost, int exoticMatter, bool haraAlive);
    // `pending`: the unit's call, revival or ascension is under way (it takes no action meanwhile).
    void setStudent(FinalStageUnit* unit, int cost, int exoticMatter, bool pending = false);

    // The switches the messages box owns; they must outlive the box.
    void linkSwitches(const bool* skillsDisabled, const bool* ascensionDisabled, const bool* ressingDisabled);

    SelectionCommands commands;

  protected:
    SelectionBox() = default;
    bool init(const engine::Size& size, bool finalStage);

  private:
    // A button of `size` centred at (x, the middle height), raising `hook`.
    ActionButton* addButton(const engine::Size& size, float x, const char* titleKey, const Hook& hook);
    // The name between the two skill buttons and the status text over the command buttons.
    void addTexts();
    void showPortrait(const std::string& imageName);
    // Only the status text, for a student that takes no commands now.
    void showStatusOnly(const std::string& text);
    void showHeal(const Student& student, int cost, bool haraAlive);
    void showAscension(const Student& student, int cost);
    void showRelease(const Student& student);
    void showUnitAction(const FinalStageUnit& unit, int cost);
    // The skill paid with exotic matter and the one paid with `item`, for the student `name`.
    void showSkills(const std::string& name, bool hasHP, int skillCost, const std::string& item,
                    int exoticMatter);
    void setSkillsVisible(bool visible);

    bool finalStage = false;
    engine::Sprite* portrait = nullptr;
    engine::Label* statusText = nullptr;
    // Classroom mode.
    ActionButton* healButton = nullptr;
    ActionButton* ascensionButton = nullptr;
    ActionButton* releaseButton = nullptr;
    // Final-stage mode.
    ActionButton* mainButton = nullptr;
    ActionButton* activateButton = nullptr;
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
