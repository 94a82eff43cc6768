/*
 * Builds the command panel for one selected student or final-stage unit and refreshes it from that
 * character's state. The mode given at creation decides which buttons exist; the two skill buttons
 * are common to both modes. Each setStudent call puts up the portrait, then shows either a status
 * text alone or the commands on offer, with prices and on or off pictures. Touches go out through
 * the command hooks, so the box itself spends nothing and changes no character. What it shows is
 * as old as the last setStudent call.
 */
#include "battle_ui/selection_box.h"

#include <cstdio>

#include "battle/student.h"
#include "battle_ui/box_support.h"
#include "data/game_control.h"
#include "data/record_lookup.h"
#include "final_stage/final_stage_unit.h"
#include "services/action_button.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

// As wide as the button spacing, so neighbouring buttons meet edge to edge without overlapping.
const engine::Size kButtonSize(90.f, 120.f);
// Wide enough to reach over the first skill button's place, so the two must not show together;
// setStudent hides the skills whenever this one is up.
const engine::Size kActivateButtonSize(300.f, 120.f);
// Between the centres of neighbouring buttons.
constexpr float kButtonSpacing = 90.f;
constexpr float kStatusFontSize = 40.f;
constexpr float kSkillNameFontSize = 20.f;
// The skill name's height above the skill buttons' lower edge.
constexpr float kSkillNameLift = 13.f;

std::string buttonFrame(const std::string& name) {
    return "Interface/buttons/" + name + ".png";
}

// "<name>_on" or "<name>_off".
std::string switchFrame(const char* name, bool on) {
    return buttonFrame(std::string(name) + (on ? "_on" : "_off"));
}

// A switch that was never linked counts as off, so the commands stay on offer.
bool isOn(const bool* flag) {
    return flag && *flag;
}

void setValue(ActionButton* button, int value) {
    button->valueLabel->setString(std::to_string(value));
}

// The students that take no commands now say why; frozen before the ultimate before the ascension.
const char* busyKey(const Student& student) {
    if (student.isFrozen()) return "selection_frozen";
    if (student.isUltimateActive()) return "selection_performing_ulti";
    if (student.isAscending()) return "selection_performing_ascension";
    // Null tells setStudent to go on and show the commands.
    return nullptr;
}

// A final-stage unit is busy while its skill runs, while it ascends, and while its call or revival is
// under way.
const char* busyKey(const FinalStageUnit& unit, bool pending) {
    if (unit.isSkillActive()) return "selection_performing_ulti";
    if (unit.isAscending()) return "selection_performing_ascension";
    // The running skill and ascension are ruled out above, so what is pending follows from the
    // unit's state: not yet visible means it is being called in, no HP means a revival, and
    // anything else is an ascension about to begin.
    if (!pending) return nullptr;
    if (!unit.isVisible()) return "selection_arriving";
    return unit.getCurrentHP() <= 0 ? "selection_reviving" : "selection_performing_ascension";
}

// The middle of the space right of the square portrait, where the commands gather.
float commandsMiddle(const engine::Size& size) {
    // The portrait takes a square as wide as the panel is high. For a 640 x 130 panel the middle
    // is (640 - 130) / 2 + 130 = 385.
    return (size.width - size.height) / 2.f + size.height;
}

}  // namespace

SelectionBox* SelectionBox::create(const engine::Size& size, bool finalStage) {
    return engine::createWithInit<SelectionBox>(size, finalStage);
}

// Fails when a button cannot be made, because the later methods use the mode's buttons without
// checking them. The buttons of the other mode are not built.
bool SelectionBox::init(const engine::Size& size, bool finalStageMode) {
    if (!Layout::init()) return false;
    finalStage = finalStageMode;
    setContentSize(size);
    strip_boxes::decoratePanel(this);
    // A touch on the panel itself, away from the buttons, closes it.
    setTouchEnabled(true);
    raiseOnTouchEnd(this, commands.close);

    portrait = engine::Sprite::create();
    portrait->setAnchorPoint(engine::Vec2(0.f, 0.f));
    portrait->setPosition(engine::Vec2(0.f, 0.f));
    addChild(portrait);

    // The buttons share the space right of the square portrait, centred on its middle.
    const float middle = commandsMiddle(size);
    // With the middle at 385 the five classroom places are 205, 295, 385, 475 and 565. The final
    // stage uses only the last three, and its two action buttons share the middle one, raising the
    // same hook.
    if (finalStage) {
        mainButton = addButton(kButtonSize, middle, nullptr, commands.finalStageAction);
        activateButton =
            addButton(kActivateButtonSize, middle, "selection_activate_button", commands.finalStageAction);
        if (!mainButton || !activateButton) return false;
        // The wide button's title sits in its middle.
        activateButton->titleLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        activateButton->titleLabel->setPosition(
            engine::Vec2(kActivateButtonSize.width / 2.f, kActivateButtonSize.height / 2.f));
        activateButton->titleLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    } else {
        healButton =
            addButton(kButtonSize, middle - 2.f * kButtonSpacing, "selection_heal_button", commands.heal);
        ascensionButton =
            addButton(kButtonSize, middle - kButtonSpacing, "selection_ascension_button", commands.ascension);
        releaseButton = addButton(kButtonSize, middle, "selection_release_button", commands.release);
        if (!healButton || !ascensionButton || !releaseButton) return false;
    }
    skillButton = addButton(kButtonSize, middle + kButtonSpacing, nullptr, commands.skill);
    itemSkillButton = addButton(kButtonSize, middle + 2.f * kButtonSpacing, nullptr, commands.itemSkill);
    if (!skillButton || !itemSkillButton) return false;
    // Comes after the skill buttons, whose positions place the skill name; being added later also
    // draws the name over them.
    addTexts();
    return true;
}

// Makes a button centred on `x` at half the panel's height and ties its touch to `hook`. A null
// `titleKey` leaves the title unset here, as for the main button, whose title changes with the
// unit's state.
ActionButton* SelectionBox::addButton(const engine::Size& size, float x, const char* titleKey,
                                      const Hook& hook) {
    ActionButton* button = ActionButton::create(size);
    if (!button) return nullptr;
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(engine::Vec2(x, getContentSize().height / 2.f));
    if (titleKey) button->titleLabel->setString(localizedText(titleKey));
    raiseOnTouchEnd(button, hook);
    addChild(button);
    return button;
}

void SelectionBox::addTexts() {
    const float y = getContentSize().height / 2.f;
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Interface);
    skillName = engine::Label::createWithTTF("", font, kSkillNameFontSize);
    skillName->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
    const float skillX = skillButton->getPositionX();
    const float itemSkillX = itemSkillButton->getPositionX();
    skillName->setPosition(
        engine::Vec2((skillX + itemSkillX) / 2.f, y - kButtonSize.height / 2.f + kSkillNameLift));
    // From the left edge of the first skill button to the right edge of the second: 565 - 475 + 90
    // = 180.
    skillNameMaxWidth = itemSkillX - skillX + kButtonSize.width;
    addChild(skillName);

    statusText = engine::Label::createWithTTF("", font, kStatusFontSize);
    statusText->setPosition(engine::Vec2(commandsMiddle(getContentSize()), y));
    statusText->setVisible(false);
    addChild(statusText);
}

// Keeps the pointers, not the values, so the switches must outlive the box. A switch flipped later
// takes effect at the next setStudent call, not at once.
void SelectionBox::linkSwitches(const bool* skills, const bool* ascension, const bool* ressing) {
    skillsDisabled = skills;
    ascensionDisabled = ascension;
    ressingDisabled = ressing;
}

// Here `cost` and `exoticMatter` are the amounts at hand, to be compared with the student's
// prices. A null student or a box built for the final stage changes nothing, since the classroom
// buttons would not exist.
void SelectionBox::setStudent(Student* student, int cost, int exoticMatter, bool haraAlive) {
    if (!student || finalStage) return;
    showPortrait(student->getImageName());
    // This student gets no commands at all, only the HP line, and is handled before the busy
    // check, so no busy text replaces it.
    if (student->getName() == "nakamura") {
        char hp[64];
        std::snprintf(hp, sizeof hp, "HP:%i/%i", student->getHP(), student->getMaxHP());
        showStatusOnly(hp);
        return;
    }
    if (const char* busy = busyKey(*student)) {
        showStatusOnly(localizedText(busy));
        return;
    }
    // An earlier selection may have left the status text up, over the place of the buttons.
    statusText->setVisible(false);
    showHeal(*student, cost, haraAlive);
    showAscension(*student, cost);
    showRelease(*student);
    showSkills(student->getName(), student->getHP() > 0, student->getSkillCost(), student->getSkillItem(),
               exoticMatter);
}

// The final-stage counterpart: it does nothing on a box built for the classroom, where the main
// and activate buttons are missing.
void SelectionBox::setStudent(FinalStageUnit* unit, int cost, int exoticMatter, bool pending) {
    if (!unit || !finalStage) return;
    showPortrait(unit->getName());
    if (const char* busy = busyKey(*unit, pending)) {
        showStatusOnly(localizedText(busy));
        return;
    }
    statusText->setVisible(false);
    // Waiting to be called in: the call is all it is offered.
    const bool onField = unit->isVisible();
    // Set both ways, because the same box is reused and the last unit may have been in the other
    // state.
    activateButton->setVisible(!onField);
    if (!onField) {
        mainButton->setVisible(false);
        setSkillsVisible(false);
        return;
    }
    showUnitAction(*unit, cost);
    showSkills(unit->getName(), unit->getCurrentHP() > 0, unit->getSkillCost(), unit->getSkillItemName(),
               exoticMatter);
}

void SelectionBox::showPortrait(const std::string& imageName) {
    portrait->setSpriteFrame("Portraits/Medium/" + imageName + ".png");
    const float height = portrait->getContentSize().height;
    // Scales the picture evenly to the panel's height: one 260 high in a 130 high panel gets 0.5.
    // A picture without height keeps its old scale, which avoids dividing by zero.
    if (height > 0.f) portrait->setScale(getContentSize().height / height);
}

void SelectionBox::showStatusOnly(const std::string& status) {
    statusText->setString(status);
    statusText->setVisible(true);
    // The list covers both modes, so the buttons this box never built are null and are skipped.
    for (ActionButton* button : {healButton, ascensionButton, releaseButton, mainButton, activateButton}) {
        if (button) button->setVisible(false);
    }
    setSkillsVisible(false);
}

void SelectionBox::showHeal(const Student& student, int cost, bool haraAlive) {
    const int healCost = student.getHealCost();
    // A heal cost of 0 means there is nothing to offer. A heal that cannot be paid for still
    // shows, with its off picture.
    const bool offered = healCost != 0 && !isOn(ressingDisabled);
    healButton->setVisible(offered);
    if (!offered) return;
    setValue(healButton, healCost);
    // Having exactly the price is enough, but the picture also stays off without `haraAlive`,
    // whatever the amount.
    healButton->picture->setSpriteFrame(switchFrame("heal", cost >= healCost && haraAlive));
}

void SelectionBox::showAscension(const Student& student, int cost) {
    const int upgradeCost = student.getUpgradeCost();
    const bool offered = upgradeCost != 0 && !isOn(ascensionDisabled);
    ascensionButton->setVisible(offered);
    if (!offered) return;
    setValue(ascensionButton, upgradeCost);
    // A student without HP still sees the ascension and its price, but with the off picture.
    ascensionButton->picture->setSpriteFrame(
        switchFrame("ascension", student.getHP() > 0 && cost >= upgradeCost));
}

// Unlike the other commands, release has no switch and always shows; with nothing to get back its
// value is blank and its picture off.
void SelectionBox::showRelease(const Student& student) {
    const int sellCost = student.getSellCost();
    releaseButton->setVisible(true);
    releaseButton->valueLabel->setString(sellCost > 0 ? std::to_string(sellCost) : "");
    releaseButton->picture->setSpriteFrame(switchFrame("release", sellCost > 0));
}

// A fainted unit is offered its revival, a standing one its ascension while it has a level to gain; the
// price shown is the one charged.
void SelectionBox::showUnitAction(const FinalStageUnit& unit, int cost) {
    const bool fainted = unit.getCurrentHP() <= 0;
    const int price = fainted ? unit.getHealValue() : unit.getUpgradeCost();
    // A revival is offered whatever its price, even 0, while an ascension needs a price of at
    // least 1. Each obeys its own switch.
    const bool offered = fainted ? !isOn(ressingDisabled) : price >= 1 && !isOn(ascensionDisabled);
    mainButton->setVisible(offered);
    if (!offered) return;
    mainButton->titleLabel->setString(
        localizedText(fainted ? "selection_heal_button" : "selection_ascension_button"));
    setValue(mainButton, price);
    mainButton->picture->setSpriteFrame(switchFrame(fainted ? "heal" : "ascension", cost >= price));
}

void SelectionBox::showSkills(const std::string& name, bool hasHP, int skillCost, const std::string& item,
                              int exoticMatter) {
    const bool offered = !isOn(skillsDisabled);
    setSkillsVisible(offered);
    if (!offered) return;

    skillName->setString(recordOf(GameControl::getInstance()->student_profiles, name).skill_name);
    // Has to follow the new text, since the fit depends on the name just set.
    strip_boxes::fitToWidth(skillName, skillNameMaxWidth);

    setValue(skillButton, skillCost);
    // The skill is paid in exotic matter, not in `cost`, and needs a character with HP left.
    skillButton->picture->setSpriteFrame(switchFrame("skill", hasHP && exoticMatter >= skillCost));

    // The item skill is paid with one item from the stock: with three left the button reads "1/3".
    const int count = GameControl::getInstance()->getCurrentItems(item);
    itemSkillButton->valueLabel->setString("1/" + std::to_string(count));
    itemSkillButton->picture->setSpriteFrame(buttonFrame(item));
    // The item's picture has no on and off versions, so graying marks it as not usable: no HP, or
    // none in stock.
    const bool gray = !hasHP || count < 1;
    // `itemSkillGray` remembers the mode last set, so the button is switched only when it changes;
    // setting the gray mode elsewhere would put the two out of step.
    if (gray != itemSkillGray) {
        itemSkillButton->setGrayScaleMode(gray);
        itemSkillGray = gray;
    }
}

// The name belongs to the pair of buttons, so the three show and hide together.
void SelectionBox::setSkillsVisible(bool visible) {
    skillButton->setVisible(visible);
    itemSkillButton->setVisible(visible);
    skillName->setVisible(visible);
}
