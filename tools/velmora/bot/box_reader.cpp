// The boxes the battle opens: the selected student's commands, the pause box and the modal questions.

#include <algorithm>

#include "bot/screen_parts.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/menu.h"
#include "services/engine/ui/menu_item.h"
#include "testing/scene_query.h"

namespace bot::parts {

namespace {

using Kind = CommandView::Kind;

// The button's picture tells the command and whether it is drawn pressable.
bool commandOfPicture(const engine::Sprite* picture, const PictureBook& pictures, CommandView& command) {
    const struct {
        Picture picture;
        Kind kind;
        bool pressable;
    } looks[] = {
        {Picture::HealOn, Kind::Heal, true},           {Picture::HealOff, Kind::Heal, false},
        {Picture::AscensionOn, Kind::Ascension, true}, {Picture::AscensionOff, Kind::Ascension, false},
        {Picture::ReleaseOn, Kind::Release, true},     {Picture::ReleaseOff, Kind::Release, false},
        {Picture::SkillOn, Kind::Skill, true},         {Picture::SkillOff, Kind::Skill, false},
    };
    for (const auto& look : looks) {
        if (!pictures.shows(picture, look.picture)) continue;
        command.kind = look.kind;
        command.pressable = look.pressable;
        return true;
    }
    return false;
}

// A command button: its picture, and its value above the title at the bottom.
CommandView readCommand(const engine::Node* button, const PictureBook& pictures) {
    CommandView command;
    command.point = velmora_testing::worldCentre(button);
    const engine::Sprite* picture = nullptr;
    const engine::Label* value = nullptr;
    for (const engine::Node* part : button->getChildren()) {
        if (const auto* sprite = as<engine::Sprite>(part, "Sprite")) picture = sprite;
        const auto* label = as<engine::Label>(part, "Label");
        if (label && (!value || label->getPositionY() > value->getPositionY())) value = label;
    }
    const std::vector<int> numbers = value ? numbersIn(value->getString()) : std::vector<int>();
    if (!numbers.empty()) command.price = numbers.back();
    if (commandOfPicture(picture, pictures, command)) return command;
    const engine::Size& size = button->getContentSize();
    if (size.width > size.height) {
        // The final stage's wide button calls a waiting student in; the students bar tells its price.
        command.kind = Kind::Activate;
        command.pressable = true;
        return command;
    }
    // The other button pays the skill with an item: its picture is the item's, grayed when it cannot be
    // used, and its value says how many are left.
    command.kind = Kind::ItemSkill;
    command.pressable = picture && !velmora_testing::isDrawnGray(picture) && command.price > 0;
    return command;
}

void readSelectionBox(const engine::Node* box, const PictureBook& pictures, SelectionView& selection) {
    selection.shown = true;
    const engine::Rect bounds = velmora_testing::worldBounds(box);
    // The portrait fills the box's left square, away from the buttons.
    selection.closePoint = engine::Vec2(bounds.getMinX() + bounds.size.height / 2.f, bounds.getMidY());
    for (const engine::Node* child : box->getChildren()) {
        if (isA(child, "ActionButton") && looksShown(child)) {
            selection.commands.push_back(readCommand(child, pictures));
        }
    }
    std::sort(selection.commands.begin(), selection.commands.end(),
              [](const CommandView& a, const CommandView& b) { return a.point.x < b.point.x; });
    selection.statusOnly = selection.commands.empty();
}

}  // namespace

void readMessagesStrip(const engine::Node* strip, const PictureBook& pictures, Screen& screen) {
    for (const engine::Node* box : strip->getChildren()) {
        if (!looksShown(box)) continue;
        if (isA(box, "SelectionBox")) readSelectionBox(box, pictures, screen.selection);
        if (isA(box, "DialogueBox")) screen.dialogue = true;
    }
}

void readPauseBox(const engine::Node* box, Screen& screen) {
    PauseView& pause = screen.pause;
    pause.shown = looksShown(box);
    if (!pause.shown) return;
    const engine::Rect veil = velmora_testing::worldBounds(box);
    pause.veilPoint = engine::Vec2(veil.getMinX() + 40.f, veil.getMaxY() - 40.f);
    const engine::Menu* menu = nullptr;
    for (const engine::Node* child : box->getChildren()) {
        for (const engine::Node* inner : child->getChildren()) {
            if (const auto* found = as<engine::Menu>(inner, "Menu")) {
                menu = found;
                pause.menuShown = looksShown(child);
            }
        }
    }
    if (!menu) return;
    // The menu lists restart (and the stage map) when offered, then continue, and last the price of
    // continuing, which shows only after a defeat.
    const std::vector<engine::MenuItem*> items = menu->getItems();
    if (items.size() < 2) return;
    const engine::MenuItem* price = items.back();
    const engine::MenuItem* resume = items[items.size() - 2];
    pause.defeated = price->isVisible();
    pause.continuePoint = velmora_testing::worldCentre(resume);
    // A price the player cannot pay is drawn red.
    const engine::Color3B colour = resume->getColor();
    pause.canContinue = !(colour.r > 200 && colour.g < 80 && colour.b < 80);
    pause.offersRestart = items.size() >= 3;
    if (pause.offersRestart) pause.restartPoint = velmora_testing::worldCentre(items.front());
    // Once the stage has started the menu offers restart, the stage map, continue and the price.
    pause.offersStageMap = items.size() >= 4;
    if (pause.offersStageMap) pause.stageMapPoint = velmora_testing::worldCentre(items[items.size() - 3]);
}

ModalView readModal(const engine::Node* box) {
    ModalView modal;
    const std::vector<engine::Node*> buttons =
        velmora_testing::findAll(const_cast<engine::Node*>(box),
                                 [](engine::Node* node) { return isA(node, "Button") && looksShown(node); });
    std::vector<engine::Vec2> points;
    for (const engine::Node* button : buttons) points.push_back(velmora_testing::worldCentre(button));
    std::sort(points.begin(), points.end(),
              [](const engine::Vec2& a, const engine::Vec2& b) { return a.x < b.x; });
    for (const engine::Node* node :
         velmora_testing::findAll(const_cast<engine::Node*>(box), [](engine::Node* n) {
             return isA(n, "Label") && looksShown(n) && !isA(n->getParent(), "Button");
         })) {
        const std::string& line = static_cast<const engine::Label*>(node)->getString();
        modal.message += (modal.message.empty() ? "" : "\n") + line;
    }
    if (points.empty()) return modal;
    // A question asks with two buttons: confirm on the right, cancel on the left.
    modal.confirmPoint = points.back();
    modal.question = points.size() >= 2;
    if (modal.question) modal.cancelPoint = points.front();
    return modal;
}

}  // namespace bot::parts
