/*
 * Runs the messages strip, where one box at a time is current and shownType records which. A show
 * call first asks shouldShowBox, which refuses it or clears a weaker box, then builds or reuses
 * its box and makes it current. Damage, skill and timed dialogue boxes fade in, hold, fade out and
 * hide themselves, and are built anew for each showing. The selection and status boxes are built
 * once, stay until hidden and are reused. Hiding goes through retire, which frees the strip at
 * once but detaches the box a little later.
 */
#include "battle_ui/messages_box.h"

#include "battle_ui/damage_box.h"
#include "battle_ui/selection_box.h"
#include "battle_ui/skill_box.h"
#include "battle_ui/status_box.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"

namespace {

constexpr float kFadeTime = 0.2f;
constexpr float kDamageHold = 0.5f;
constexpr float kSkillHold = 0.7f;
// A hidden box stays in the strip this long before it is taken out.
constexpr float kRemovalDelay = 0.3f;
constexpr int kRemovalTag = 0x5b0c;

// A hook that raises the owner's hook of the moment, so the owner may set it after the box is built.
Hook forwardTo(const Hook& hook) {
    // Captures the hook by reference, so the owner's hook must outlive the function returned here.
    return [&hook] { raiseHook(hook); };
}

}  // namespace

MessagesBox* MessagesBox::create() {
    return engine::createWithInit<MessagesBox>();
}

MessagesBox::~MessagesBox() = default;

bool MessagesBox::init() {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setCascadeOpacityEnabled(true);
    return true;
}

// More than a question: a weaker box is hidden on the way to a yes. With a skill (2) showing, a
// dialogue (3) hides it and passes, while damage (1) is refused and changes nothing.
bool MessagesBox::shouldShowBox(BoxType type) {
    if (shownType == BoxType::None || shownType == type) return true;
    if (shownType > type) return false;
    hideBox(shownType);
    return true;
}

void MessagesBox::showDamageBox(const std::string& key) {
    // A box of the same type passes shouldShowBox, so the pointer test is what lets a running
    // cut-in finish instead of stacking a second one.
    if (!shouldShowBox(BoxType::Damage) || damageBox) return;
    damageBox = DamageBox::create(getContentSize(), key);
    if (!damageBox) return;
    addBox(damageBox, BoxType::Damage);
    playTimed(damageBox, kDamageHold, &MessagesBox::hideDamageBox);
}

void MessagesBox::showSkillBox(const std::string& key, SkillType type, const std::string& text) {
    if (!shouldShowBox(BoxType::Skill) || skillBox) return;
    skillBox = SkillBox::create(getContentSize(), key, type, text);
    if (!skillBox) return;
    engine::log("SHOWING SKILL");
    addBox(skillBox, BoxType::Skill);
    playTimed(skillBox, kSkillHold, &MessagesBox::hideSkillBox);
}

void MessagesBox::showDialogueBox(const std::string& key, const std::string& text, float duration,
                                  PortraitPosition position) {
    if (!shouldShowBox(BoxType::Dialogue) || dialogueBox) return;
    dialogueBox = DialogueBox::create(getContentSize(), key, text, position);
    if (!dialogueBox) return;
    dialogueBox->setCascadeOpacityEnabled(true);
    addBox(dialogueBox, BoxType::Dialogue);
    // The duration includes both fades: 2 s becomes 0.2 + 1.6 + 0.2. Zero or less sets no timer,
    // and the box stays until it is hidden or a stronger box takes the strip.
    if (duration > 0.f) playTimed(dialogueBox, duration - 2.f * kFadeTime, &MessagesBox::hideDialogueBox);
}

void MessagesBox::showSelectionBox(Student* student, int cost, int exoticMatter, bool haraAlive) {
    if (!student || !presentSelectionBox(false)) return;
    selectionBox->setStudent(student, cost, exoticMatter, haraAlive);
}

void MessagesBox::showSelectionBox(FinalStageUnit* unit, int cost, int exoticMatter, bool pending) {
    if (!unit || !presentSelectionBox(true)) return;
    selectionBox->setStudent(unit, cost, exoticMatter, pending);
}

bool MessagesBox::presentSelectionBox(bool finalStage) {
    // A selection box already on show is kept, and the caller just refills it. For the same reason
    // finalStage matters only when the box is first built.
    if (shownType == BoxType::Selection) return true;
    if (!shouldShowBox(BoxType::Selection) || (!selectionBox && !buildSelectionBox(finalStage))) return false;
    present(selectionBox, BoxType::Selection);
    return true;
}

void MessagesBox::showStatusBox(const std::string& key, int cost, int exoticMatter) {
    if (shownType != BoxType::Status) {
        if (!shouldShowBox(BoxType::Status)) return;
        if (!statusBox) statusBox = StatusBox::create(getContentSize());
        if (!statusBox) return;
        present(statusBox, BoxType::Status);
    }
    statusBox->setStudent(key, cost, exoticMatter);
}

void MessagesBox::hideDamageBox() {
    retire(damageBox, BoxType::Damage, false);
    // The retired node remains a child until its removal runs; dropping the pointer now lets a new
    // box be shown in the meantime.
    damageBox = nullptr;
}

void MessagesBox::hideSkillBox() {
    retire(skillBox, BoxType::Skill, false);
    skillBox = nullptr;
}

void MessagesBox::hideDialogueBox() {
    retire(dialogueBox, BoxType::Dialogue, false);
    dialogueBox = nullptr;
}

void MessagesBox::hideSelectionBox() {
    // A box already hidden but awaiting removal doesn't count as presented, so a repeated hide
    // doesn't restart the delay.
    if (isPresented(selectionBox)) retire(selectionBox, BoxType::Selection, true);
}

void MessagesBox::hideStatusBox() {
    if (isPresented(statusBox)) retire(statusBox, BoxType::Status, true);
}

void MessagesBox::clearCurrentBox() {
    hideBox(shownType);
}

void MessagesBox::hideBox(BoxType type) {
    switch (type) {
        case BoxType::Damage:
            hideDamageBox();
            break;
        case BoxType::Skill:
            hideSkillBox();
            break;
        case BoxType::Dialogue:
            hideDialogueBox();
            break;
        case BoxType::Selection:
            hideSelectionBox();
            break;
        case BoxType::Status:
            hideStatusBox();
            break;
        case BoxType::None:
            break;
    }
}

void MessagesBox::addBox(engine::Node* box, BoxType type) {
    addChild(box);
    shownType = type;
}

void MessagesBox::playTimed(engine::Node* box, float hold, void (MessagesBox::*hide)()) {
    // Starts transparent so that the fade-in has no opaque first frame. The whole run lasts hold +
    // 0.4 s: 0.9 s for damage, 1.1 s for a skill.
    box->setOpacity(0);
    box->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeTime), engine::DelayTime::create(hold),
        engine::FadeOut::create(kFadeTime), engine::CallFunc::create([this, hide] { (this->*hide)(); })));
}

void MessagesBox::retire(engine::Node* box, BoxType type, bool kept) {
    if (!box) return;
    // Drops a pending timed hide. Otherwise a damage box hidden early at 0.7 s would still reach
    // its hide step at 0.9 s, before its removal, and could retire a newer damage box.
    box->stopAllActions();
    box->setVisible(false);
    // A kept box is detached without cleanup because present may add it again; the others are
    // cleaned up as they leave.
    engine::Action* removal =
        engine::Sequence::create(engine::DelayTime::create(kRemovalDelay), engine::RemoveSelf::create(!kept));
    removal->setTag(kRemovalTag);
    box->runAction(removal);
    // Clears the strip only if this box still holds it, so retiring one type can't erase the
    // record of another.
    if (shownType == type) shownType = BoxType::None;
}

void MessagesBox::present(engine::Node* box, BoxType type) {
    // A box shown again within the 0.3 s delay is still a child with its removal pending; left
    // running, that removal would take the visible box out.
    box->stopActionByTag(kRemovalTag);
    box->setVisible(true);
    if (box->getParent() != this) addChild(box);
    shownType = type;
}

bool MessagesBox::isPresented(const engine::Node* box) const {
    return box && box->getParent() == this && box->isVisible();
}

bool MessagesBox::buildSelectionBox(bool finalStage) {
    selectionBox = SelectionBox::create(getContentSize(), finalStage);
    if (!selectionBox) return false;
    selectionBox->linkSwitches(&skillsDisabled, &ascensionDisabled, &ressingDisabled);
    // Each mode raises only the commands it has buttons for.
    for (Hook SelectionCommands::*command :
         {&SelectionCommands::ascension, &SelectionCommands::heal, &SelectionCommands::release,
          &SelectionCommands::skill, &SelectionCommands::itemSkill, &SelectionCommands::close,
          &SelectionCommands::finalStageAction}) {
        // Forwarders rather than copies, so a command hook set or replaced after the box is built
        // still takes effect.
        selectionBox->commands.*command = forwardTo(commands.*command);
    }
    return true;
}
