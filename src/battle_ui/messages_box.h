#pragma once
// The strip above the characters bar that shows one box at a time, by priority: a damage cut-in, a skill
// cut-in, a line of dialogue, the selected student's commands or the dragged character's status. It owns
// the switches that tutorials set (skills, free skills, ascension, resurrection) and hands the battle's
// command hooks on to the selection box.

#include <string>

#include "battle_ui/box_type.h"
#include "battle_ui/selection_commands.h"
#include "battle_ui/skill_type.h"
#include "services/engine/ui/layout.h"
#include "story/dialogue_box.h"

class DamageBox;
class FinalStageUnit;
class SkillBox;
class SelectionBox;
class StatusBox;
class Student;

class MessagesBox : public engine::Layout {
  public:
    // The strip is 640 x 130.
    static constexpr float kWidth = 640.f;
    static constexpr float kHeight = 130.f;

    static MessagesBox* create();
    const char* getTypeName() const override { return "MessagesBox"; }

    void disableSkills(bool disabled) { skillsDisabled = disabled; }
    void freeSkills(bool on) { freeSkillsOn = on; }
    bool freeSkillsEnabled() const { return freeSkillsOn; }
    void disableAscension(bool disabled) { ascensionDisabled = disabled; }
    void disableRessing(bool disabled) { ressingDisabled = disabled; }
    bool skillsAreDisabled() const { return skillsDisabled; }
    bool ascensionIsDisabled() const { return ascensionDisabled; }
    bool ressingIsDisabled() const { return ressingDisabled; }

    // True when no box shows or the shown box is of `type`; a lower box is hidden for it; false while a
    // higher box shows.
    bool shouldShowBox(BoxType type);
    BoxType getShownType() const { return shownType; }

    void showDamageBox(const std::string& key);
    void showSkillBox(const std::string& key, SkillType type, const std::string& text);
    // With `duration` above 0 the line fades in, stays and fades out by itself; else it stays until hidden.
    void showDialogueBox(const std::string& key, const std::string& text, float duration,
                         PortraitPosition position);
    void showSelectionBox(Student* student, int cost, int exoticMatter, bool haraAlive);
    // The final stage's selection (the selection box is built in its final-stage mode on first use; a strip
    // serves one kind of battle). `pending`: the unit's call, revival or ascension is under way.
    void showSelectionBox(FinalStageUnit* unit, int cost, int exoticMatter, bool pending = false);
    void showStatusBox(const std::string& key, int cost, int exoticMatter);

    void hideDamageBox();
    void hideSkillBox();
    void hideDialogueBox();
    void hideSelectionBox();
    void hideStatusBox();
    void clearCurrentBox();

    // The battle's commands (the final stage's action among them), handed on to the selection box when it
    // is built.
    SelectionCommands commands;

  protected:
    MessagesBox() = default;
    // Out of line: the kept boxes' handles need their complete types.
    ~MessagesBox() override;
    bool init() override;

  private:
    void hideBox(BoxType type);
    // The strip now shows `box` as `type`.
    void addBox(engine::Node* box, BoxType type);
    // From transparent: fades in, stays `hold` seconds, fades out, then `hide` takes it away.
    void playTimed(engine::Node* box, float hold, void (MessagesBox::*hide)());
    // Hides the box at once and takes it out of the strip a moment later. A kept box goes without
    // clean-up, so that its buttons work again when it comes back.
    void retire(engine::Node* box, BoxType type, bool kept);
    // Brings a kept box (back) into the strip, calling off a pending removal.
    void present(engine::Node* box, BoxType type);
    bool isPresented(const engine::Node* box) const;
    // Shows the kept selection box, built in the given mode the first time; false when it cannot be shown.
    bool presentSelectionBox(bool finalStage);
    bool buildSelectionBox(bool finalStage);

    BoxType shownType = BoxType::None;
    // The cut-ins and the line live only while shown.
    DamageBox* damageBox = nullptr;
    SkillBox* skillBox = nullptr;
    DialogueBox* dialogueBox = nullptr;
    // Built once and kept for the whole battle.
    engine::RefPtr<SelectionBox> selectionBox;
    engine::RefPtr<StatusBox> statusBox;
    bool skillsDisabled = false;
    bool freeSkillsOn = false;
    bool ascensionDisabled = false;
    bool ressingDisabled = false;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
