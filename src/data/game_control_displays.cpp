// GameControl: the currency panels that the menus borrow.
#include "data/game_control.h"
#include "services/engine/core/log.h"
#include "services/engine/ui/layout.h"

namespace {

// Passed to addChild as the local order, so a panel is drawn above siblings with a lower value.
constexpr int kDisplayZOrder = 1136;

void attach(engine::Layout* panel, engine::Node* node, const engine::Vec2& anchor,
            const engine::Vec2& position) {
    // A panel still shown by the previous scene moves over instead of being shared.
    panel->removeFromParentAndCleanup(false);
    // The position places the anchor point, so the same x can mean a panel's left edge, middle or
    // right edge.
    panel->setAnchorPoint(anchor);
    panel->setPosition(position);
    node->addChild(panel, kDisplayZOrder);
}

}  // namespace

engine::Layout* GameControl::getGoldLayout() {
    return goldDisplay_.getPanel();
}

engine::Layout* GameControl::getExoticMatterLayout() {
    return exoticMatterDisplay_.getPanel();
}

engine::Layout* GameControl::getEnergyDrinksLayout() {
    return energyDrinksDisplay_.getPanel();
}

void GameControl::addStoreDisplays(engine::Node* node) {
    if (!node) {
        engine::log("GameControl: addStoreDisplays needs a node to add the currency panels to.");
        return;
    }
    // Gold is centred on x 550 and, being 100 wide, spans 500 to 600. Below it the 45 wide exotic
    // matter panel ends at 560 and the energy drinks panel starts at 563, so the two sit side by
    // side with a gap of 3.
    attach(getGoldLayout(), node, engine::Vec2(0.5f, 0.5f), engine::Vec2(550.f, 85.f));
    attach(getExoticMatterLayout(), node, engine::Vec2(1.f, 0.5f), engine::Vec2(560.f, 35.f));
    attach(getEnergyDrinksLayout(), node, engine::Vec2(0.f, 0.5f), engine::Vec2(563.f, 35.f));
    // The counts are refreshed after the getters above have built the panels, since showCount
    // ignores a panel without a label.
    updateGoldCounter();
    updateExoticMatterCounter();
    updateEnergyDrinksCounter();
}

void GameControl::removeStoreDisplays() {
    // A panel that was never built is skipped by detach, so this may be called without
    // addStoreDisplays before it.
    goldDisplay_.detach();
    exoticMatterDisplay_.detach();
    energyDrinksDisplay_.detach();
}

void GameControl::updateGoldCounter() {
    goldDisplay_.showCount(getCurrentGold());
}

void GameControl::updateExoticMatterCounter() {
    exoticMatterDisplay_.showCount(getCurrentExoticMatter());
}

void GameControl::updateEnergyDrinksCounter() {
    energyDrinksDisplay_.showCount(getCurrentEnergyDrinks());
}
