/*
 * Keeps four text counters in two columns, with icons in front of the two currencies. Each setter
 * first compares its value with the one last recorded and returns early when they match, so
 * calling it every frame costs little more than the comparison. The counters' fixed positions also
 * give the end points for loot flights.
 */
#include "battle_ui/system_info.h"

#include <algorithm>
#include <string>

#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/font_type.h"
#include "services/language_manager.h"

namespace {

constexpr float kFontSize = 25.f;
constexpr float kLeftColumn = 50.f;
// The currency counters start where their icons end.
constexpr float kRightColumn = 530.f;
constexpr float kUpperRow = 1066.f;
constexpr float kLowerRow = 1031.f;
// From this balance on the cost counter is drawn smaller so that it stays on screen.
constexpr int kLargeCost = 10000;
constexpr float kLargeCostScale = 0.85f;
// Where a loot flight ends, beside the counter's start.
constexpr engine::Vec2 kLocationNudge{-5.f, 5.f};

// The full-width colon of the game's counters.
constexpr const char* kColon = "：";

engine::Label* addCounter(engine::Node* parent, const engine::Vec2& position) {
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Counter);
    engine::Label* label = engine::Label::createWithTTF("", font, kFontSize);
    // Held at its left edge, a counter grows to the right as its number gets longer and never runs
    // into its icon.
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

void addIcon(engine::Node* parent, const char* frame, const engine::Vec2& position) {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (!icon) return;
    // Held at its right edge, an icon of any width ends where the number starts.
    icon->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    icon->setPosition(position);
    parent->addChild(icon);
}

std::string captioned(const char* key, const std::string& value) {
    return LanguageManager::getInstance()->getStringForKey(key) + kColon + value;
}

// Records `value` as shown; false when it already was.
template <typename T>
bool changes(std::optional<T>& shown, const T& value) {
    // An empty optional matches nothing, so the first call writes the counter even when the value
    // is 0.
    if (shown && *shown == value) return false;
    shown = value;
    return true;
}

}  // namespace

SystemInfo* SystemInfo::create() {
    return engine::createWithInit<SystemInfo>();
}

bool SystemInfo::init() {
    if (!Node::init()) return false;
    hpLabel = addCounter(this, engine::Vec2(kLeftColumn, kUpperRow));
    waveLabel = addCounter(this, engine::Vec2(kLeftColumn, kLowerRow));
    costLabel = addCounter(this, engine::Vec2(kRightColumn, kUpperRow));
    matterLabel = addCounter(this, engine::Vec2(kRightColumn, kLowerRow));
    addIcon(this, "Interface/currency/cost_small.png", engine::Vec2(kRightColumn, kUpperRow));
    addIcon(this, "Interface/currency/exotic_matter_small.png", engine::Vec2(kRightColumn, kLowerRow));
    return true;
}

void SystemInfo::setHP(int lives) {
    if (!changes(shownLives, lives)) return;
    hpLabel->setString(captioned("label_hp", std::to_string(lives)));
}

// The pair is compared as given, before the cap: wave 6 of 5 is recorded as (6, 5) but shown as
// 5/5.
void SystemInfo::setWave(int number, int count) {
    if (!changes(shownWave, std::make_pair(number, count))) return;
    waveLabel->setString(
        captioned("label_wave", std::to_string(std::min(number, count)) + "/" + std::to_string(count)));
}

void SystemInfo::setCost(int cost) {
    if (!changes(shownCost, cost)) return;
    costLabel->setString(" " + std::to_string(cost));
    // The scale is set on each change, so the counter returns to full size when the balance falls
    // from 10000 to 9999.
    costLabel->setScale(cost < kLargeCost ? 1.f : kLargeCostScale);
}

void SystemInfo::setMatter(int amount) {
    if (!changes(shownMatter, amount)) return;
    matterLabel->setString(" " + std::to_string(amount));
}

// Given in this node's own space, independent of the number shown: (525, 1071) here and (525,
// 1036) for exotic matter.
engine::Vec2 SystemInfo::getCostLocation() const {
    return costLabel->getPosition() + kLocationNudge;
}

engine::Vec2 SystemInfo::getExoticMatterLocation() const {
    return matterLabel->getPosition() + kLocationNudge;
}
