#include "bot/final_active_policy.h"

namespace bot {

namespace {

// Where a tap on the ending throws a punch: anywhere on it, the middle will do.
const engine::Vec2 kScreenCentre(320.f, 568.f);

}  // namespace

Gesture FinalActivePolicy::decide(const Screen& screen) {
    const FinalStageView& stage = screen.finalStage;
    if (!stage.shown) return Gesture::none();
    if (stage.identity != stage_) {
        // A restart is a new stage.
        stage_ = stage.identity;
        students_.clear();
        opened_.clear();
        pressed_ = false;
        nextLook_ = 0.0;
        punchesThrown_ = 0;
        closingWord_ = ClosingWordTap();
    }
    // The bot asks no questions, so a box is a notice; the pause box is left by resuming.
    if (!screen.modals.empty()) return Gesture::tap(screen.modals.back().confirmPoint);
    if (screen.pause.shown) {
        return Gesture::tap(screen.pause.menuShown ? screen.pause.continuePoint : screen.pause.veilPoint);
    }
    if (!stage.fightOver) return fight(screen);
    const Gesture closing = closingWord_.decide(stage, screen.seconds);
    if (closing.kind != Gesture::Kind::None) return closing;
    if (stage.punches > 0 && punchesThrown_ < kOwnPunches) {
        ++punchesThrown_;
        return Gesture::tap(kScreenCentre);
    }
    return Gesture::none();
}

Gesture FinalActivePolicy::fight(const Screen& screen) {
    if (screen.selection.shown) return useBox(screen);
    opened_.clear();
    pressed_ = false;
    if (screen.seconds < nextLook_) return Gesture::none();
    nextLook_ = screen.seconds + kLookAlongTheBar;
    return openNextBox(screen);
}

Gesture FinalActivePolicy::openNextBox(const Screen& screen) {
    for (const StudentButtonView& button : screen.finalStage.students) {
        if (!button.enabled || button.character.empty()) continue;
        const Student& student = students_[button.character];
        if (screen.seconds < student.leftAloneUntil || !hasSomethingToBuy(screen, button, student)) continue;
        opened_ = button.character;
        return Gesture::tap(button.point);
    }
    const ToolbarButtonView* container = screen.toolbarButton(ToolbarButtonView::Kind::Container);
    if (container && container->shown && container->count > 0) return Gesture::tap(container->point);
    return Gesture::none();
}

bool FinalActivePolicy::hasSomethingToBuy(const Screen& screen, const StudentButtonView& button,
                                          const Student& student) const {
    if (button.priceCovered) return true;
    // A skill is for a student on the field, whose portrait shows in colour.
    if (button.gray) return false;
    return student.skillPrice < 0 ? screen.exoticMatter > 0 : screen.exoticMatter >= student.skillPrice;
}

Gesture FinalActivePolicy::useBox(const Screen& screen) {
    const SelectionView& box = screen.selection;
    if (opened_.empty()) return Gesture::tap(box.closePoint);
    Student& student = students_[opened_];
    using Kind = CommandView::Kind;
    const CommandView* skill = box.command(Kind::Skill);
    if (skill && skill->price >= 0) student.skillPrice = skill->price;
    // A purchase closes the box; one that stays open refused what was pressed.
    if (!pressed_) {
        // The student's next price was covered when its box was opened; the box draws the others.
        for (Kind kind : {Kind::Activate, Kind::Heal, Kind::Ascension, Kind::Skill}) {
            const CommandView* command = box.command(kind);
            if (!command || !command->pressable) continue;
            pressed_ = true;
            return Gesture::tap(command->point);
        }
    }
    student.leftAloneUntil = screen.seconds + kLeftAlone;
    return Gesture::tap(box.closePoint);
}

}  // namespace bot
