// The stage map and the screens around it: the list of cards, the stamina bar, the tutorial and the
// level-up box over the map, and the rewards screen's close button.

#include <algorithm>

#include "bot/screen_parts.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/list_view.h"
#include "testing/scene_query.h"

namespace bot::parts {

namespace {

// Lets the const roots received here be passed to findAll. The nodes it returns are only read by
// the functions below, and that has to stay so for the cast to be harmless.
engine::Node* mutableNode(const engine::Node* node) {
    return const_cast<engine::Node*>(node);
}

// Null stands both for a node that is not a sprite and for a sprite that does not show, so callers
// need a single test.
const engine::Sprite* shownSprite(const engine::Node* node) {
    const auto* sprite = as<engine::Sprite>(node, "Sprite");
    return sprite && looksShown(sprite) ? sprite : nullptr;
}

// The stars a sprite's frame shows: 0 to 5, -1 for the locked stars, -2 for none of them.
int starsOf(const engine::Sprite* sprite, const PictureBook& pictures) {
    if (pictures.shows(sprite, Picture::StarsLocked)) return -1;
    for (int stars = 0; stars <= 5; ++stars) {
        // Relies on Stars0 to Stars5 standing next to each other in Picture: Stars0 plus 3 is
        // Stars3. An entry inserted between them would break the count.
        const auto picture = static_cast<Picture>(static_cast<int>(Picture::Stars0) + stars);
        if (pictures.shows(sprite, picture)) return stars;
    }
    // A value of its own is needed here, as -1 is already a real answer.
    return -2;
}

// Looks at the card's direct children only and sorts them by what they show: visible labels are
// gathered as text lines, visible sprites are matched against known pictures. What is not
// recognised leaves the view's defaults in place.
CardView readCard(const engine::Node* card, const PictureBook& pictures) {
    CardView view;
    view.bounds = velmora_testing::worldBounds(card);
    std::vector<const engine::Label*> lines;
    for (const engine::Node* part : card->getChildren()) {
        if (const auto* label = as<engine::Label>(part, "Label")) {
            // A hidden label must not get in, or it could take the title's place at the top and
            // turn the real title into a cost line.
            if (looksShown(label)) lines.push_back(label);
            continue;
        }
        const engine::Sprite* sprite = shownSprite(part);
        if (!sprite) continue;
        if (pictures.shows(sprite, Picture::ChapterTitle)) {
            view.kind = CardView::Kind::Chapter;
        } else if (pictures.shows(sprite, Picture::Lock)) {
            view.locked = true;
        } else if (const int stars = starsOf(sprite, pictures); stars > -2) {
            // Locked stars arrive here as -1 and are stored too; only -2, no stars picture at all,
            // goes on to the room test.
            view.stars = stars;
        } else if (const int room = pictures.roomOf(sprite)) {
            // roomOf gives 0 for a picture that is no room, so the branch is taken for real room
            // numbers only.
            view.roomNumber = room;
        }
    }
    // The title heads the card; the lines under it say what the stage costs.
    std::sort(lines.begin(), lines.end(), [](const engine::Label* a, const engine::Label* b) {
        return velmora_testing::worldPosition(a).y > velmora_testing::worldPosition(b).y;
    });
    // Starts at 1 to skip the title, whose own digits, such as a stage number, are no cost. A card
    // with one line or none gets no cost numbers.
    for (size_t i = 1; i < lines.size(); ++i) {
        for (const int number : numbersIn(lines[i]->getString())) view.costNumbers.push_back(number);
    }
    return view;
}

// "12/40 (35)" or "40/40".
bool readStaminaBar(const std::string& text, MapView& map) {
    // The tests all come before the first write, so a label that is turned down leaves `map`
    // untouched.
    if (text.find('/') == std::string::npos) return false;
    const std::vector<int> numbers = numbersIn(text);
    if (numbers.size() < 2 || numbers.size() > 3) return false;
    // Turns down other texts that happen to hold a slash: "Wave 3/10" has two numbers but also
    // letters.
    if (text.find_first_not_of("0123456789/() ") != std::string::npos) return false;
    map.stamina = numbers[0];
    map.maxStamina = numbers[1];
    // "12/40 (35)" gives 12, 40 and 35; "40/40" has no third number, so the percentage is -1.
    map.periodLeftPercent = numbers.size() == 3 ? numbers[2] : -1;
    return true;
}

// Searches the box at any depth and records what its visible buttons offer. A button that is not
// found leaves its point at the default.
void readLevelUpBox(const engine::Node* box, const PictureBook& pictures, MapView& map) {
    map.levelUpBox = true;
    for (engine::Node* node : velmora_testing::findAll(
             mutableNode(box), [](engine::Node* n) { return isA(n, "Button") && looksShown(n); })) {
        // The cast needs no check of its own, since the search let only buttons through.
        const engine::Sprite* normal = static_cast<const engine::Button*>(node)->getRendererNormal();
        // The mode switch is one control with two pictures: either one gives the point to tap, and
        // which of them shows tells the mode.
        if (pictures.shows(normal, Picture::LevelUpManual) || pictures.shows(normal, Picture::LevelUpAuto)) {
            map.modeSwitchPoint = velmora_testing::worldCentre(node);
            map.levelUpAuto = pictures.shows(normal, Picture::LevelUpAuto);
        } else if (pictures.shows(normal, Picture::LevelUpClose)) {
            map.levelUpClosePoint = velmora_testing::worldCentre(node);
        }
    }
}

}  // namespace

// Picks the stage list first and fills `screen` only if there is one. The nodes of the single walk
// are then gone through again for the boxes, the stamina text and the level-up button.
void readStageMap(const engine::Node* layer, const PictureBook& pictures, Screen& screen) {
    // One walk over the layer finds the list of cards and what shows around and over it.
    const std::vector<engine::Node*> found =
        velmora_testing::findAll(mutableNode(layer), [](engine::Node* n) {
            const char* type = n->getTypeName();
            // Lists are accepted without the visibility test that the other types must pass.
            if (named(type, "ListView")) return true;
            return (named(type, "Label") || named(type, "Button") || named(type, "TutorialBox") ||
                    named(type, "LevelUpBox") || named(type, "ConfirmationBox")) &&
                   looksShown(n);
        });
    const engine::ListView* list = nullptr;
    for (const engine::Node* node : found) {
        const auto* candidate = as<engine::ListView>(node, "ListView");
        if (!candidate) continue;
        for (const engine::Widget* item : candidate->getItems()) {
            // A list counts as the stage list when it holds at least one Course item; among
            // several such lists the last one found wins.
            if (isA(item, "Course")) list = candidate;
        }
    }
    // Without a stage list nothing is recorded, not even confirmation boxes found on the same
    // walk.
    if (!list) return;
    MapView& map = screen.map;
    map.shown = true;
    map.listBounds = velmora_testing::worldBounds(list);
    map.listOffset = list->getInnerContainerPosition();
    for (const engine::Widget* item : list->getItems()) {
        if (isA(item, "Course")) map.cards.push_back(readCard(item, pictures));
    }
    for (const engine::Node* node : found) {
        const char* type = node->getTypeName();
        if (named(type, "TutorialBox")) {
            map.tutorial = true;
        } else if (named(type, "LevelUpBox")) {
            readLevelUpBox(node, pictures, map);
        } else if (named(type, "ConfirmationBox")) {
            // In drawing order: the topmost last.
            screen.modals.push_back(readModal(node));
        } else if (named(type, "Label")) {
            // A stamina of -1 means not read yet, so the first label that parses as the bar is
            // kept and later ones are not tried.
            if (map.stamina < 0) readStaminaBar(static_cast<const engine::Label*>(node)->getString(), map);
        } else if (named(type, "Button") &&
                   pictures.shows(static_cast<const engine::Button*>(node)->getRendererNormal(),
                                  Picture::LevelUpButton)) {
            // Hidden buttons were already dropped by the walk, so a match here is one that shows.
            map.levelUpButtonShown = true;
            map.levelUpButtonPoint = velmora_testing::worldCentre(node);
        }
    }
}

// Marks the rewards screen as up whether or not a close button is found; `closeOffered` then tells
// whether there is something to tap.
void readRewards(const engine::Node* layer, const PictureBook& pictures, Screen& screen) {
    RewardsView& rewards = screen.rewardsScreen;
    screen.rewards = true;
    for (engine::Node* node : velmora_testing::findAll(
             mutableNode(layer), [](engine::Node* n) { return isA(n, "Button") && looksShown(n); })) {
        const auto* button = static_cast<const engine::Button*>(node);
        if (!pictures.shows(button->getRendererNormal(), Picture::RewardsClose)) continue;
        // Both switches must be on, as the button can be visible while it does not yet take
        // touches.
        rewards.closeOffered = button->isEnabled() && button->isTouchEnabled();
        rewards.closePoint = velmora_testing::worldCentre(button);
    }
}

// Appends to the list instead of replacing it. Order matters to the reader of the result: Recovery
// answers the last entry first.
void readModals(const engine::Node* layer, Screen& screen) {
    for (engine::Node* node : velmora_testing::findAll(mutableNode(layer), [](engine::Node* n) {
             return isA(n, "ConfirmationBox") && looksShown(n);
         })) {
        screen.modals.push_back(readModal(node));
    }
}

}  // namespace bot::parts
