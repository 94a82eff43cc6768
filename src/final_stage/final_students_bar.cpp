/*
 * Builds a row of student buttons and repaints only what has changed on them. create() runs
 * init(), which adds one button per key, so a key's place in the list is the index used in
 * showButton(), getButton() and the tap hook. The stage pushes each button's look in through
 * showButton(), and the Button record remembers what was last drawn. Taps go the other way,
 * through onButtonTapped.
 */
#include "final_stage/final_students_bar.h"

#include <algorithm>

#include "battle_ui/character_box.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"
#include "services/shader_effects.h"

namespace {

constexpr const char* kGrayscaleProgram = "GrayscaleProgram";

constexpr engine::Color4F kFarColour{engine::Color4B(engine::Color3B::red(), 255)};
constexpr engine::Color4F kNearColour{engine::Color4B(engine::Color3B::yellow(), 255)};
constexpr engine::Color4F kReachedColour{engine::Color4B(engine::Color3B::green(), 255)};

// Red below half, yellow from 0.5 up to just under 1, green at 1: a student with 6 of 12 points
// shows yellow. The reference is to a constant, so it stays valid.
const engine::Color4F& progressColour(float progress) {
    if (progress >= 1.f) return kReachedColour;
    return progress >= 0.5f ? kNearColour : kFarColour;
}

}  // namespace

FinalStudentsBar* FinalStudentsBar::create(const std::vector<std::string>& keys) {
    return engine::createWithInit<FinalStudentsBar>(keys);
}

bool FinalStudentsBar::init(const std::vector<std::string>& keys) {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    // One bar height up, which leaves the strip below free for the toolbar.
    setPosition(engine::Vec2(0.f, kHeight));
    character_box::addBarBackground(this);
    for (const std::string& key : keys) addButton(key);
    return true;
}

void FinalStudentsBar::addButton(const std::string& key) {
    // Taken before the push_back, so it is the new button's own index. The listener captures this
    // number and not a pointer to the Button, because the vector may move its elements as it
    // grows.
    const size_t index = buttons.size();
    const character_box::Parts parts = character_box::addBox(this, static_cast<int>(index), key);
    Button button;
    button.panel = parts.panel;
    button.portrait = parts.portrait;
    button.line = parts.fill;
    button.panel->setName(key);
    button.panel->addClickEventListener([this, index](engine::Ref*) {
        // The hook is read at the moment of the tap, so it can be set or replaced after create();
        // while it is empty, taps do nothing.
        if (onButtonTapped) onButtonTapped(index);
    });
    buttons.push_back(button);
}

void FinalStudentsBar::setButtonsEnabled(bool enabled) {
    for (Button& button : buttons) button.panel->setTouchEnabled(enabled);
}

bool FinalStudentsBar::isButtonEnabled(size_t index) const {
    return index < buttons.size() && buttons[index].panel->isTouchEnabled();
}

engine::Layout* FinalStudentsBar::getButton(size_t index) const {
    return index < buttons.size() ? buttons[index].panel : nullptr;
}

void FinalStudentsBar::showButton(size_t index, float progress, bool lineShown, bool gray) {
    if (index >= buttons.size()) return;
    Button& button = buttons[index];
    setPortraitGray(button, gray);
    const float covered = std::clamp(progress, 0.f, 1.f);
    // Compares the clamped value, so going from 1.3 to 1.6 redraws nothing. A new button's
    // progress of -1 lies outside 0..1, which makes the first call draw in every case.
    if (button.lineShown == lineShown && button.progress == covered) return;
    button.lineShown = lineShown;
    button.progress = covered;
    // A hidden line is drawn with length 0, which replaces the one drawn before.
    character_box::drawFill(button.line, lineShown ? covered : 0.f, progressColour(covered));
}

void FinalStudentsBar::setPortraitGray(Button& button, bool gray) {
    // The program changes only with the look; the bar is refreshed every frame.
    if (button.lookShown && button.gray == gray) return;
    // Until this is set, the stored gray value means nothing yet; without it, a first request for
    // a coloured portrait would match the default and be skipped.
    button.lookShown = true;
    button.gray = gray;
    const char* name = gray ? kGrayscaleProgram : engine::ShaderProgramCache::kPositionTextureColorNoMVP;
    drawWithProgram(button.portrait, name, "FinalStudentsBar");
}
