/*
 * Lays out the battle's bottom bar and turns clicks into hooks that the battle supplies. The
 * buttons decide nothing about the game themselves: they raise a hook, and the show and update
 * methods then bring pictures and counts in line with the state passed in or read from
 * GameControl. The counts are separate labels beside their buttons, so a button and its count have
 * to be shown and hidden together. The glove is optional and may be null, while the other buttons
 * are used without a check.
 */
#include "battle_ui/toolbar.h"

#include <iterator>
#include <string>

#include "battle/student.h"
#include "data/game_control.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/font_type.h"
#include "services/language_manager.h"

namespace {

constexpr engine::Size kBarSize{640.f, 90.f};
constexpr float kButtonY = 45.f;
constexpr float kCountY = 25.f;
constexpr int kCountZOrder = 10;
// Between the flame button and the right edge, and between the shield and the flame.
constexpr float kItemGap = 20.f;

constexpr const char* kBackground = "Interface/toolbar_bar_bg.png";
constexpr const char* kPlayPicture = "Interface/buttons/control_play.png";
constexpr const char* kPausePicture = "Interface/buttons/control_pause.png";
// By speed step, as GameSpeed counts them.
constexpr const char* kSpeedPictures[] = {
    "Interface/buttons/control_speed.png",
    "Interface/buttons/control_speed_2.png",
    "Interface/buttons/control_speed_3.png",
    "Interface/buttons/control_speed_8.png",
};
constexpr const char* kContainerPicture = "Interface/buttons/container.png";
constexpr const char* kEmptyContainerPicture = "Interface/buttons/container_empty.png";
constexpr const char* kFlamePicture = "Interface/buttons/flame.png";
constexpr const char* kShieldPicture = "Interface/buttons/wall.png";

constexpr const char* kFlameItem = "shujinkou_item";
constexpr const char* kShieldItem = "shujinkou_item_2";

// The glove's picture wears with its durability.
const char* glovePicture(int durability) {
    if (durability >= 2) return "Interface/buttons/glove_new.png";
    if (durability == 1) return "Interface/buttons/glove_reg.png";
    return "Interface/buttons/glove_old.png";
}

// One lowered multiplier is enough, whether it is the classroom's or the final stage's; at exactly
// 1 the glove does not count as active.
bool gloveActive() {
    return Student::cost_multiplier < 1.f || FinalStageUnit::cost_multiplier < 1.f;
}

// PLIST makes the name refer to a sprite frame instead of an image file; the later
// loadTextureNormal calls have to use the same type. The pressed and disabled pictures are left
// empty.
engine::Button* framedButton(const char* picture) {
    return engine::Button::create(picture, "", "", engine::Widget::TextureResType::PLIST);
}

// The count under an item: red once nothing is left.
void showCount(engine::Label* label, int count) {
    label->setString(std::to_string(count));
    label->setTextColor(count < 1 ? engine::Color4B(engine::Color3B::red(), 255)
                                  : engine::Color4B(engine::Color3B::white(), 255));
}

}  // namespace

Toolbar* Toolbar::create() {
    return engine::createWithInit<Toolbar>();
}

bool Toolbar::init() {
    if (!Layout::init()) return false;
    setContentSize(kBarSize);
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, 0.f));

    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kBackground)) {
        background->setPosition(engine::Vec2(kBarSize.width / 2.f, kBarSize.height / 2.f));
        addChild(background);
    }

    // The listeners capture the toolbar and look up the hook at the click, so hooks may be set or
    // replaced after creation.
    pauseButton = addButton(kPausePicture, 75.f, [this] { raiseHook(pauseHook); });
    speedButton = addButton(kSpeedPictures[0], 200.f, [this] { raiseHook(speedHook); });
    // The container is shown empty after its hook has run, so a click ends with a red 0 even if
    // the hook refreshed the count.
    containerButton = addButton(kContainerPicture, 320.f, [this] {
        raiseHook(containerHook);
        showContainer(0);
    });
    // The x of 0 is a placeholder, as the final place depends on the width of the loaded picture.
    flameButton = addButton(kFlamePicture, 0.f, [this] {
        raiseHook(flameItemHook);
        raiseTutorialHookOnce();
    });
    const float flameHalfWidth = flameButton->getContentSize().width / 2.f;
    // Both items are placed from the right edge. With a flame 60 wide and a shield 80 wide, the
    // flame's centre is 640 - 30 - 20 = 590 and the shield's 590 - 30 - 20 - 40 = 500.
    flameButton->setPositionX(kBarSize.width - flameHalfWidth - kItemGap);
    shieldButton = addButton(kShieldPicture, 0.f, [this] {
        raiseHook(shieldItemHook);
        raiseTutorialHookOnce();
    });
    shieldButton->setPositionX(flameButton->getPositionX() - flameHalfWidth - kItemGap -
                               shieldButton->getContentSize().width / 2.f);

    // The labels copy their button's x once, so they are made only after the flame and the shield
    // have reached their final places.
    containerLabel = addCount(containerButton);
    flameLabel = addCount(flameButton);
    shieldLabel = addCount(shieldButton);

    // Checked only here: a multiplier lowered later adds no glove, and gloveButton then stays
    // null.
    if (gloveActive()) {
        gloveButton = framedButton(glovePicture(GameControl::getInstance()->getGloveDurability()));
        gloveButton->setPosition(engine::Vec2(40.f, 220.f));
        gloveButton->setScale(0.9f);
        // Only an indicator of the lowered costs.
        gloveButton->setTouchEnabled(false);
        addChild(gloveButton);
    }

    updateItems(-1);
    return true;
}

// `onEnded` is called without a check, so it must not be empty; the hooks it raises are a separate
// matter.
engine::Button* Toolbar::addButton(const char* picture, float x, std::function<void()> onEnded) {
    engine::Button* button = framedButton(picture);
    button->setPosition(engine::Vec2(x, kButtonY));
    button->setPressedActionEnabled(true);
    button->addClickEventListener([onEnded = std::move(onEnded)](engine::Ref*) { onEnded(); });
    addChild(button);
    return button;
}

// The label is a child of the bar, not of the button, so hiding or moving the button does not
// affect it. Its z order keeps it above the buttons.
engine::Label* Toolbar::addCount(const engine::Button* button) {
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Interface);
    engine::Label* label = engine::Label::createWithTTF("", font, 25.f);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2.f);
    label->setPosition(engine::Vec2(button->getPositionX(), kCountY));
    addChild(label, kCountZOrder);
    return label;
}

// The flame and the shield share this hook: whichever is clicked first uses it up, and it runs
// after the item's own hook.
void Toolbar::raiseTutorialHookOnce() {
    // Taken out before the call, so that a hook the tutorial installs meanwhile survives.
    const Hook hook = std::move(tutorialHook);
    // A move alone need not leave the source empty; the reset makes sure that the next click does
    // not raise the same hook again.
    tutorialHook = nullptr;
    if (hook) hook();
}

// Anything below 1, negative values included, shows the empty picture and a red 0.
void Toolbar::showContainer(int containedCost) {
    const bool empty = containedCost < 1;
    containerButton->loadTextureNormal(empty ? kEmptyContainerPicture : kContainerPicture,
                                       engine::Widget::TextureResType::PLIST);
    showCount(containerLabel, empty ? 0 : containedCost);
}

void Toolbar::showPlayButton() {
    pauseButton->loadTextureNormal(kPlayPicture, engine::Widget::TextureResType::PLIST);
}

void Toolbar::showPauseButton() {
    pauseButton->loadTextureNormal(kPausePicture, engine::Widget::TextureResType::PLIST);
}

void Toolbar::showSpeed(GameSpeed speed) {
    const int step = static_cast<int>(speed);
    // A step without a picture leaves the current one in place; the check also keeps the index
    // inside the table.
    if (step < 0 || step >= static_cast<int>(std::size(kSpeedPictures))) return;
    speedButton->loadTextureNormal(kSpeedPictures[step], engine::Widget::TextureResType::PLIST);
}

void Toolbar::setSpeedVisible(bool visible) {
    speedButton->setVisible(visible);
}

void Toolbar::setGloveVisible(bool visible) {
    if (gloveButton) gloveButton->setVisible(visible);
}

void Toolbar::setContainerVisible(bool visible) {
    containerButton->setVisible(visible);
    containerLabel->setVisible(visible);
}

// This switches the flame item, button and count together.
void Toolbar::setPanVisible(bool visible) {
    flameButton->setVisible(visible);
    flameLabel->setVisible(visible);
}

void Toolbar::setShieldVisible(bool visible) {
    shieldButton->setVisible(visible);
    shieldLabel->setVisible(visible);
}

void Toolbar::setButtonsEnabled(bool enabled) {
    // The glove never takes touches; the others keep their look and only stop listening.
    for (engine::Button* button : {pauseButton, speedButton, containerButton, flameButton, shieldButton}) {
        button->setTouchEnabled(enabled);
    }
}

// Only -1 asks GameControl for the contained cost; 0 is a real value and shows the container as
// empty. The item counts are read from GameControl in either case.
void Toolbar::updateItems(int containedCost) {
    GameControl* game = GameControl::getInstance();
    showCount(flameLabel, game->getCurrentItems(kFlameItem));
    showCount(shieldLabel, game->getCurrentItems(kShieldItem));
    showContainer(containedCost == -1 ? game->getContainedCost() : containedCost);
}

// This is the button's centre. The bar stands at its parent's origin with its anchor in the
// corner, so the value also holds in the parent's space.
float Toolbar::getFlameItemPositionX() const {
    return flameButton->getPositionX();
}

float Toolbar::getShieldItemPositionX() const {
    return shieldButton->getPositionX();
}
