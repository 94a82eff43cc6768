/*
 * Shows which characters the balance can pay for and tells which enabled box a touch hits.
 * Building the bar fills the parallel lists of panels, portraits and gauges, then draws the gauges
 * once. Afterwards updateCost reads the balance through the stored pointer, while enabling a box
 * works apart from its cost, through the portrait's colour.
 */
#include "battle_ui/characters_bar.h"

#include <algorithm>

#include "battle_ui/character_box.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/sprite.h"

namespace {

constexpr engine::Color4F kAffordableColour{0.f, 0.f, 1.f, 1.f};
constexpr engine::Color4F kUnaffordableColour{1.f, 0.f, 0.f, 1.f};

}  // namespace

CharactersBar* CharactersBar::create(const std::vector<CharBoxInfo>& infos, const engine::Value& costValue) {
    return engine::createWithInit<CharactersBar>(infos, costValue);
}

bool CharactersBar::init(const std::vector<CharBoxInfo>& infos, const engine::Value& costValue) {
    if (!Layout::init()) return false;
    boxesInfo = infos;
    cost = &costValue;
    setContentSize(character_box::kBarSize);
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, character_box::kBarSize.height));

    character_box::addBarBackground(this);
    for (size_t i = 0; i < boxesInfo.size(); ++i) addBox(static_cast<int>(i));
    // drawnBalance is still empty here, so this first call draws the gauges whatever the balance
    // is.
    updateCost();
    return true;
}

void CharactersBar::addBox(int index) {
    const character_box::Parts parts =
        character_box::addBox(this, index, boxesInfo[static_cast<size_t>(index)].name);
    // The three lists grow together in the order of boxesInfo, so one index reaches the same
    // character in all of them.
    boxes.push_back(parts.panel);
    portraits.push_back(parts.portrait);
    gauges.push_back(parts.fill);
}

void CharactersBar::updateCost() {
    const float balance = cost->asFloat();
    // The battle refreshes its interface every frame; the gauges depend on the balance alone.
    if (drawnBalance && *drawnBalance == balance) return;
    drawnBalance = balance;
    for (size_t i = 0; i < gauges.size(); ++i) {
        const float copyCost = static_cast<float>(boxesInfo[i].cost);
        // A character that costs nothing is always affordable (and must not be divided by).
        const bool free = copyCost <= 0.f;
        const bool affordable = free || balance >= copyCost;
        // With a cost of 40, a balance of 10 gives a quarter-length red fill, and 60 is clamped to
        // a full blue one.
        const float covered = free ? 1.f : std::clamp(balance / copyCost, 0.f, 1.f);
        character_box::drawFill(gauges[i], covered, affordable ? kAffordableColour : kUnaffordableColour);
    }
}

int CharactersBar::getPressedCharacter(const engine::Vec2& point) const {
    const engine::Vec2 local = convertToNodeSpace(point);
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i]->getBoundingBox().containsPoint(local)) continue;
        // The portrait's colour is the enabled state itself: tinting it anything but white for
        // another reason would make the box ignore touches.
        return portraits[i]->getColor() == engine::Color3B::white() ? boxes[i]->getTag() : 0;
    }
    return 0;
}

void CharactersBar::setEnabledForCharacter(int index, bool enabled) {
    if (index < 0 || static_cast<size_t>(index) >= portraits.size()) return;
    portraits[static_cast<size_t>(index)]->setColor(enabled ? engine::Color3B::white()
                                                            : engine::Color3B::gray());
}
