/*
 * Builds a skill's cut-in as a panel that is complete once created. The skill type is first
 * resolved to an announcement, a pair of picture key and shown name, taken from the student
 * records or from the language strings. The layout step then puts the picture against the right
 * edge and the name over the left part. The class has no setter, so another announcement takes
 * another box.
 */
#include "battle_ui/skill_box.h"

#include "battle_ui/box_support.h"
#include "data/game_control.h"
#include "data/record_lookup.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

constexpr float kTextX = 192.f;
// Centred on kTextX, a name of the full width spans from 19.2 to 364.8.
constexpr float kTextMaxWidth = 345.6f;
constexpr float kFontSize = 40.f;

// Whose cut-in shows and what it is called.
struct Announcement {
    std::string cutKey;
    std::string name;
};

std::string skillNameOf(const std::string& key) {
    return recordOf(GameControl::getInstance()->student_profiles, key).skill_name;
}

// The protagonist announces the class's own moves.
Announcement protagonistMove(const char* textKey) {
    return {"shujinkou", LanguageManager::getInstance()->getStringForKey(textKey)};
}

// The caller's `key` counts fully only for Skill. Heal uses it for the picture alone, and the
// protagonist's moves ignore it.
Announcement announcementFor(const std::string& key, SkillType type) {
    switch (type) {
        case SkillType::Skill:
            return {key, skillNameOf(key)};
        case SkillType::Copy:
            return protagonistMove("skill_name_override");
        case SkillType::Ascension:
            return protagonistMove("skill_name_ascension");
        case SkillType::Launch:
            return protagonistMove("skill_name_launch");
        case SkillType::Heal:
            // The healer's cut-in, named after the class representative's protection.
            return {key, skillNameOf("nakamura")};
        case SkillType::Shield:
            return protagonistMove("skill_name_shield");
    }
    // Every enumerator returns above, so only a number cast to SkillType from outside the range
    // gets here; it shows the key's picture without a name.
    return {key, ""};
}

}  // namespace

SkillBox* SkillBox::create(const engine::Size& size, const std::string& key, SkillType type,
                           const std::string& text) {
    return engine::createWithInit<SkillBox>(size, key, type, text);
}

bool SkillBox::init(const engine::Size& size, const std::string& key, SkillType type,
                    const std::string& text) {
    (void)text;  // the shown name follows the type
    if (!Layout::init()) return false;
    setContentSize(size);
    const Announcement announcement = announcementFor(key, type);

    // Without its picture the cut-in still names the skill.
    if (engine::Sprite* cut =
            engine::Sprite::createWithSpriteFrameName("Cuts/" + announcement.cutKey + "_action.png")) {
        // Pinned by its bottom right corner, a picture of any width ends at the panel's right edge
        // and extends to the left.
        cut->setAnchorPoint(engine::Vec2(1.f, 0.f));
        cut->setPosition(engine::Vec2(size.width, 0.f));
        addChild(cut);
    }
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::SkillName);
    engine::Label* name = engine::Label::createWithTTF(announcement.name, font, kFontSize);
    name->setAlignment(engine::TextHAlignment::Center);
    name->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
    name->setPosition(engine::Vec2(kTextX, size.height / 2.f));
    strip_boxes::fitToWidth(name, kTextMaxWidth);
    addChild(name);
    return true;
}
