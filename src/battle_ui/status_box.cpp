/*
 * Fills the panel that describes one character, in two stages. Creation lays out the fixed
 * captions and the empty labels, and setStudent then fills them from the profile and parameter
 * records. The parts that depend on the character are rebuilt only on a change of key, while the
 * price is worked out on every call. The caption labels also serve as the origins from which the
 * icon grids are placed.
 */
#include "battle_ui/status_box.h"

#include <algorithm>
#include <cstdio>

#include "battle/student.h"
#include "battle_ui/box_support.h"
#include "data/game_control.h"
#include "data/list_entry.h"
#include "data/record_lookup.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

constexpr float kPortraitSide = 115.f;
constexpr float kPortraitX = 78.5f;
// The name and the captions hang 15 points below the panel's top.
constexpr float kTopMargin = 15.f;
constexpr float kTextX = 156.f;
constexpr float kNameFontSize = 30.f;
constexpr float kSmallFontSize = 20.f;
// The cost stands this far below the name's line.
constexpr float kCostGap = 5.f;
constexpr float kStrongX = 390.f;
constexpr float kWeakX = 515.f;
// The skill caption's right edge and middle height from the panel's top; the name 25 below it.
constexpr float kSkillRight = 360.f;
constexpr float kSkillFromTop = 77.f;
constexpr float kSkillNameDrop = 25.f;
constexpr float kSkillNameMaxWidth = 200.f;
constexpr float kIconScale = 0.5f;
// Icons start this far below their caption's line, and keep these gaps between them.
constexpr float kIconDrop = 25.f;
constexpr float kIconColumnGap = 10.f;
constexpr float kIconRowGap = 2.f;

const engine::Color4B kWhite(engine::Color3B::white(), 255);
const engine::Color4B kRed(engine::Color3B::red(), 255);

// The label starts empty, and the anchor decides which point stays put once it gets text: {0, 1}
// holds the top left corner, {1, 0.5} the right edge at middle height.
engine::Label* addLabel(engine::Node* parent, float size, const engine::Vec2& anchor,
                        const engine::Vec2& position) {
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Interface);
    engine::Label* label = engine::Label::createWithTTF("", font, size);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

StatusBox* StatusBox::create(const engine::Size& size) {
    return engine::createWithInit<StatusBox>(size);
}

bool StatusBox::init(const engine::Size& size) {
    if (!Layout::init()) return false;
    setContentSize(size);
    strip_boxes::decoratePanel(this);
    // A long list of kinds runs below the panel; it must not cover the characters bar being dragged from.
    setClippingEnabled(true);
    const float top = size.height - kTopMargin;

    if (engine::Sprite* background =
            engine::Sprite::createWithSpriteFrameName("Interface/status_bar_bg.png")) {
        background->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
        addChild(background);
    }
    // Created without a picture; showCharacter gives it a frame or hides it.
    portrait = engine::Sprite::create();
    portrait->setPosition(engine::Vec2(kPortraitX, size.height / 2.f));
    addChild(portrait);

    nameLabel = addLabel(this, kNameFontSize, {0.f, 1.f}, {kTextX, top});
    // The name's font size stands in for its line height, so the cost starts 15 + 30 + 5 = 50
    // points below the panel's top.
    costLabel = addLabel(this, kSmallFontSize, {0.f, 1.f}, {kTextX, top - kNameFontSize - kCostGap});
    strongCaption = addLabel(this, kSmallFontSize, {0.f, 1.f}, {kStrongX, top});
    strongCaption->setString(localizedText("status_box_strong_against"));
    weakCaption = addLabel(this, kSmallFontSize, {0.f, 1.f}, {kWeakX, top});
    weakCaption->setString(localizedText("status_box_weak_against"));

    const engine::Vec2 skillPosition(kSkillRight, size.height - kSkillFromTop);
    // This caption's text is fixed and nothing is placed from it later, so no member keeps it,
    // unlike the strong and weak captions that addIcons reads.
    engine::Label* skillCaption = addLabel(this, kSmallFontSize, {1.f, 0.5f}, skillPosition);
    skillCaption->setAlignment(engine::TextHAlignment::Right);
    skillCaption->setString(localizedText("status_box_skill"));
    skillName =
        addLabel(this, kSmallFontSize, {1.f, 0.5f}, skillPosition - engine::Vec2(0.f, kSkillNameDrop));
    skillName->setAlignment(engine::TextHAlignment::Right);
    return true;
}

// shownKey starts empty, so the first call with a real key fills the panel. The price is refreshed
// even for the same key, because both the points at hand and the cost multiplier can change
// between calls.
void StatusBox::setStudent(const std::string& key, int cost, int exoticMatter) {
    (void)exoticMatter;  // copies are paid in cost points only
    if (key != shownKey) showCharacter(key);
    showCost(key, cost);
}

void StatusBox::showCharacter(const std::string& key) {
    shownKey = key;
    const std::string portraitFrame = "Portraits/Medium/" + key + ".png";
    const bool hasPortrait = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(portraitFrame);
    // The sprite is reused between characters; left visible, it would keep showing the previous
    // one's face when the new one has no picture.
    portrait->setVisible(hasPortrait);
    if (hasPortrait) {
        portrait->setSpriteFrame(portraitFrame);
        const engine::Size& size = portrait->getContentSize();
        // The smaller ratio makes the whole picture fit the square and keeps its proportions: 230
        // x 150 gives 0.5 and about 0.77, so it is shown at 0.5 as 115 x 75. Smaller pictures are
        // enlarged the same way.
        portrait->setScale(std::min(kPortraitSide / size.width, kPortraitSide / size.height));
    } else {
        engine::log("StatusBox: no portrait '%s'; the box shows none", portraitFrame.c_str());
    }

    const StudentProfile& profile = recordOf(GameControl::getInstance()->student_profiles, key);
    nameLabel->setString(profile.name_primary.empty() ? key : profile.name_primary);
    skillName->setString(profile.skill_name);
    engine::log("Skill WIDTH: %f", skillName->getContentSize().width);
    // Must follow setString, since the width to fit is that of the new text.
    strip_boxes::fitToWidth(skillName, kSkillNameMaxWidth);

    const StudentParameter& parameter = recordOf(GameControl::student_parameters, key);
    addIcons(parameter.strong, strongCaption, strongIcons);
    addIcons(parameter.weak, weakCaption, weakIcons);
}

// `cost` is what the player has, not what the character costs; the price comes from the first
// entry of the character's cost list.
void StatusBox::showCost(const std::string& key, int cost) {
    const int base = entryOrZero(recordOf(GameControl::student_parameters, key).cost, 0);
    // The cast drops the fraction: a base of 25 at a multiplier of 0.5 gives 12.5 and shows 12.
    // With 12 points at hand the price is white, with 11 it is red.
    const int price = static_cast<int>(static_cast<float>(base) * Student::cost_multiplier);
    costLabel->setString(std::to_string(price));
    costLabel->setTextColor(cost < price ? kRed : kWhite);
}

// `icons` lists the sprites now standing under this caption, so that the next character can
// replace them without touching the other list.
void StatusBox::addIcons(const std::vector<std::string>& kinds, const engine::Label* caption,
                         std::vector<engine::Sprite*>& icons) {
    // The list holds plain pointers, so it is emptied as soon as its icons leave the panel.
    for (engine::Sprite* icon : icons) icon->removeFromParent();
    icons.clear();
    const engine::Vec2 origin = caption->getPosition() - engine::Vec2(0.f, kIconDrop);
    for (size_t i = 0; i < kinds.size(); ++i) {
        engine::Sprite* icon =
            engine::Sprite::createWithSpriteFrameName("Portraits/Small/" + kinds[i] + ".png");
        // The place follows from the index in `kinds`, so a kind without a picture leaves its cell
        // empty and the later ones do not move up.
        if (!icon) continue;
        icon->setScale(kIconScale);
        icon->setAnchorPoint(engine::Vec2(0.f, 1.f));
        // Neighbours stand the shown (half-size) icon apart plus a gap.
        const engine::Size shown = icon->getContentSize() * kIconScale;
        // Cells fill from left to right, then downwards: index 3 is column 1, row 1. For a 60 x 60
        // picture, shown at 30 x 30, that is 40 to the right and 32 down from the origin.
        const float column = static_cast<float>(i % 2);
        const float row = static_cast<float>(i / 2);
        icon->setPosition(origin + engine::Vec2(column * (shown.width + kIconColumnGap),
                                                -row * (shown.height + kIconRowGap)));
        addChild(icon);
        icons.push_back(icon);
    }
}
