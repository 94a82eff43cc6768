#include "battle_ui/selection_box.h"

#include <cstdio>

#include "battle/student.h"
#include "battle_ui/box_support.h"
#include "data/game_control.h"
#include "data/record_lookup.h"
#include "services/action_button.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

const engine::Size kButtonSize(90.f, 120.f);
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
    return nullptr;
}

}  // namespace

SelectionBox* SelectionBox::create(const engine::Size& size) {
    return engine::createWithInit<SelectionBox>(size);
}

bool SelectionBox::init(const engine::Size& size) {
    if (!Layout::init()) return false;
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
    const float middle = (size.width - size.height) / 2.f + size.height;
    const float y = size.height / 2.f;
    const struct {
        ActionButton** button;
        const char* titleKey;
        const Hook* hook;
    } buttons[] = {
        {&healButton, "selection_heal_button", &commands.heal},
        {&ascensionButton, "selection_ascension_button", &commands.ascension},
        {&releaseButton, "selection_release_button", &commands.release},
        {&skillButton, nullptr, &commands.skill},
        {&itemSkillButton, nullptr, &commands.itemSkill},
    };
    float x = middle - 2.f * kButtonSpacing;
    for (const auto& entry : buttons) {
        ActionButton* button = ActionButton::create(kButtonSize);
        if (!button) return false;
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(engine::Vec2(x, y));
        if (entry.titleKey) button->titleLabel->setString(localizedText(entry.titleKey));
        raiseOnTouchEnd(button, *entry.hook);
        addChild(button);
        *entry.button = button;
        x += kButtonSpacing;
    }

    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Interface);
    skillName = engine::Label::createWithTTF("", font, kSkillNameFontSize);
    skillName->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
    const float skillX = skillButton->getPositionX();
    const float itemSkillX = itemSkillButton->getPositionX();
    skillName->setPosition(
        engine::Vec2((skillX + itemSkillX) / 2.f, y - kButtonSize.height / 2.f + kSkillNameLift));
    skillNameMaxWidth = itemSkillX - skillX + kButtonSize.width;
    addChild(skillName);

    statusText = engine::Label::createWithTTF("", font, kStatusFontSize);
    statusText->setPosition(engine::Vec2(middle, y));
    statusText->setVisible(false);
    addChild(statusText);
    return true;
}

void SelectionBox::linkSwitches(const bool* skills, const bool* ascension, const bool* ressing) {
    skillsDisabled = skills;
    ascensionDisabled = ascension;
    ressingDisabled = ressing;
}

void SelectionBox::setStudent(Student* student, int cost, int exoticMatter, bool haraAlive) {
    if (!student) return;
    showPortrait(student->getImageName());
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
    statusText->setVisible(false);
    showHeal(*student, cost, haraAlive);
    showAscension(*student, cost);
    showRelease(*student);
    showSkills(*student, exoticMatter);
}

void SelectionBox::showPortrait(const std::string& imageName) {
    portrait->setSpriteFrame("Portraits/Medium/" + imageName + ".png");
    const float height = portrait->getContentSize().height;
    if (height > 0.f) portrait->setScale(getContentSize().height / height);
}

void SelectionBox::showStatusOnly(const std::string& status) {
    statusText->setString(status);
    statusText->setVisible(true);
    for (ActionButton* button : {healButton, ascensionButton, releaseButton}) button->setVisible(false);
    setSkillsVisible(false);
}

void SelectionBox::showHeal(const Student& student, int cost, bool haraAlive) {
    const int healCost = student.getHealCost();
    const bool offered = healCost != 0 && !isOn(ressingDisabled);
    healButton->setVisible(offered);
    if (!offered) return;
    setValue(healButton, healCost);
    healButton->picture->setSpriteFrame(switchFrame("heal", cost >= healCost && haraAlive));
}

void SelectionBox::showAscension(const Student& student, int cost) {
    const int upgradeCost = student.getUpgradeCost();
    const bool offered = upgradeCost != 0 && !isOn(ascensionDisabled);
    ascensionButton->setVisible(offered);
    if (!offered) return;
    setValue(ascensionButton, upgradeCost);
    ascensionButton->picture->setSpriteFrame(
        switchFrame("ascension", student.getHP() > 0 && cost >= upgradeCost));
}

void SelectionBox::showRelease(const Student& student) {
    const int sellCost = student.getSellCost();
    releaseButton->setVisible(true);
    releaseButton->valueLabel->setString(sellCost > 0 ? std::to_string(sellCost) : "");
    releaseButton->picture->setSpriteFrame(switchFrame("release", sellCost > 0));
}

void SelectionBox::showSkills(const Student& student, int exoticMatter) {
    const bool offered = !isOn(skillsDisabled);
    setSkillsVisible(offered);
    if (!offered) return;

    skillName->setString(
        recordOf(GameControl::getInstance()->student_profiles, student.getName()).skill_name);
    strip_boxes::fitToWidth(skillName, skillNameMaxWidth);

    const bool hasHP = student.getHP() > 0;
    const int skillCost = student.getSkillCost();
    setValue(skillButton, skillCost);
    skillButton->picture->setSpriteFrame(switchFrame("skill", hasHP && exoticMatter >= skillCost));

    const std::string item = student.getSkillItem();
    const int count = GameControl::getInstance()->getCurrentItems(item);
    itemSkillButton->valueLabel->setString("1/" + std::to_string(count));
    itemSkillButton->picture->setSpriteFrame(buttonFrame(item));
    const bool gray = !hasHP || count < 1;
    if (gray != itemSkillGray) {
        itemSkillButton->setGrayScaleMode(gray);
        itemSkillGray = gray;
    }
}

void SelectionBox::setSkillsVisible(bool visible) {
    skillButton->setVisible(visible);
    itemSkillButton->setVisible(visible);
    skillName->setVisible(visible);
}
