#include "battle_ui/pause_box.h"

#include "data/game_control.h"
#include "services/confirmation_box.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/menu.h"
#include "services/engine/ui/menu_item_label.h"
#include "services/language_manager.h"
#include "services/text_placeholders.h"

// Nothing in the box animates: the battle shows it with the frame loop paused, when no action runs. The
// confirmation boxes it opens need no actions either, and touches reach them while paused.

namespace {

constexpr const char* kInterfaceSheet = "spritemaps/InterfaceSpriteMap-0001.plist";
const engine::Size kScreenSize(640.f, 1136.f);
const engine::Vec2 kScreenCentre(320.f, 568.f);
constexpr uint8_t kVeilOpacity = 128;
constexpr float kBackgroundScale = 0.8f;
const engine::Vec2 kHintPosition(320.f, 1036.f);
constexpr float kHintFontSize = 35.f;
constexpr float kItemFontSize = 50.f;
constexpr float kGoldFontSize = 35.f;
constexpr float kItemPadding = 100.f;
constexpr float kPanelWidth = 400.f;
constexpr float kPanelHeightPerItem = 150.f;
constexpr float kPanelMargin = 40.f;
constexpr float kGoldTextDrop = 54.f;
// Over the pause box and everything else the battle shows.
constexpr int kConfirmationZOrder = 2272;
const engine::Color3B kMenuColor(0, 137, 255);
const engine::Color3B kNoGoldColor(255, 0, 0);

// Whether the player has ever started a stage; before that, the menu keeps to continue.
bool everStarted() {
    return engine::UserDefault::getInstance()->getBoolForKey("started");
}

engine::Label* label(const std::string& string, FontType font, float size) {
    return engine::Label::createWithTTF(string, LanguageManager::getInstance()->getFontName(font), size, 0.f,
                                        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
}

}  // namespace

PauseBox* PauseBox::create(bool finalStage) {
    return engine::createWithInit<PauseBox>(finalStage);
}

// The final stage's box looks and works like the classroom's.
bool PauseBox::init(bool /*finalStage*/) {
    if (!Layout::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kInterfaceSheet);

    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setContentSize(kScreenSize);
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(engine::Color3B(0, 0, 0));
    setBackGroundColorOpacity(kVeilOpacity);
    setTouchEnabled(true);
    addTouchEventListener([this](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) showMenu(!menuPanel->isVisible());
    });

    background = engine::Sprite::createWithSpriteFrameName("Interface/Box/big_bg.png");
    if (!background) return false;
    background->setPosition(kScreenCentre);
    background->setScale(kBackgroundScale);
    addChild(background);

    hintLabel = label(localizedText("pause_menu_hidden"), FontType::General, kHintFontSize);
    hintLabel->setPosition(kHintPosition);
    hintLabel->setVisible(false);
    addChild(hintLabel);

    menuPanel = engine::Layout::create();
    menuPanel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    menuPanel->setPosition(kScreenCentre);
    addChild(menuPanel);
    menu = engine::Menu::create();
    menuPanel->addChild(menu);
    buildMenu();

    setVisible(false);
    return true;
}

// Restart needs the stage to have been started once, except after a defeat without the gold to go on,
// where it is the only way out.
bool PauseBox::offersRestart() const {
    return everStarted() || (defeated && !hasGold);
}

void PauseBox::buildMenu() {
    restartOffered = offersRestart();
    menu->removeAllChildren();
    if (restartOffered) addItem("pause_menu_restart", &PauseBox::askToRestart);
    if (everStarted()) addItem("pause_menu_course_select", &PauseBox::askToLeave);
    continueItem = addItem("pause_menu_continue", &PauseBox::continueGame);

    const float itemCount = static_cast<float>(menu->getItems().size());
    menuPanel->setContentSize(engine::Size(kPanelWidth, itemCount * kPanelHeightPerItem + kPanelMargin));
    menu->setPosition(engine::Vec2(kPanelWidth / 2.f, menuPanel->getContentSize().height / 2.f));
    menu->alignItemsVerticallyWithPadding(kItemPadding);
    const engine::Vec2 continueSpot = continueItem->getPosition();
    engine::log("Continue text position: x:%f, y:%f", continueSpot.x, continueSpot.y);

    // Added after the alignment, which it takes no part in.
    const std::string gold = fillPlaceholders(
        "(%i %s)", {std::to_string(GameControl::getInstance()->getContinueCost()), localizedText("gold")});
    goldItem = engine::MenuItemLabel::create(label(gold, FontType::PauseTitle, kGoldFontSize),
                                             [this](engine::Ref*) { continueItem->activate(); });
    goldText = goldItem->getLabel();
    goldItem->setPosition(continueSpot - engine::Vec2(0.f, kGoldTextDrop));
    menu->addItem(goldItem);
    showMode();
}

engine::MenuItemLabel* PauseBox::addItem(const std::string& key, void (PauseBox::*action)()) {
    engine::MenuItemLabel* item =
        engine::MenuItemLabel::create(label(localizedText(key), FontType::PauseTitle, kItemFontSize),
                                      [this, action](engine::Ref*) { (this->*action)(); });
    item->setColor(kMenuColor);
    menu->addItem(item);
    return item;
}

void PauseBox::showMode() {
    const engine::Color3B color = defeated && !hasGold ? kNoGoldColor : kMenuColor;
    continueItem->setColor(color);
    goldItem->setColor(color);
    goldItem->setVisible(defeated);
}

void PauseBox::setDefeatedMode(bool defeatedNow, bool hasGoldNow) {
    defeated = defeatedNow;
    hasGold = hasGoldNow;
    if (offersRestart() != restartOffered) {
        buildMenu();
    } else {
        showMode();
    }
}

void PauseBox::showMenu(bool shown) {
    background->setVisible(shown);
    menuPanel->setVisible(shown);
    hintLabel->setVisible(!shown);
}

void PauseBox::restoreBox() {
    confirmationOpen = false;
    showMenu(true);
}

void PauseBox::setVisible(bool visible) {
    Layout::setVisible(visible);
    if (visible) {
        showMenu(true);
        return;
    }
    // A hidden box holds no question open: the next showing starts free.
    confirmationOpen = false;
    if (defeated) setDefeatedMode(false, hasGold);
}

void PauseBox::setButtonsEnabled(bool enabled) {
    setEnabled(enabled);
    menu->setEnabled(enabled);
}

bool PauseBox::beginAction() {
    if (confirmationOpen) return false;
    menuPanel->setVisible(false);
    return true;
}

// A yes keeps the block up until the owner restores the box or hides it, so the restart hook is raised
// only once.
void PauseBox::askToRestart() {
    if (beginAction()) ask(localizedText("pause_menu_restart_warning"), &PauseBox::restartHook);
}

void PauseBox::askToLeave() {
    if (beginAction()) ask(localizedText("pause_menu_course_select_warning"), &PauseBox::stageMapHook);
}

void PauseBox::continueGame() {
    if (!beginAction()) return;
    if (!defeated) {
        raiseHook(resumeHook);
    } else if (hasGold) {
        const int cost = GameControl::getInstance()->getContinueCost();
        ask(fillPlaceholders(localizedText("pause_menu_continue_defeated_warning"), {std::to_string(cost)}),
            &PauseBox::continueHook);
    } else {
        tell(localizedText("pause_menu_continue_defeated_no_gold"));
    }
}

void PauseBox::ask(const std::string& message, Hook PauseBox::*hook) {
    ConfirmationBox* box = openConfirmation(message, false);
    if (!box) return;
    const engine::RefPtr<PauseBox> self(this);
    box->onConfirm = [self, hook] { raiseHook(self.get()->*hook); };
    box->onCancel = [self] { self->restoreBox(); };
}

void PauseBox::tell(const std::string& message) {
    ConfirmationBox* box = openConfirmation(message, true);
    if (!box) return;
    const engine::RefPtr<PauseBox> self(this);
    box->onConfirm = [self] { self->restoreBox(); };
}

// Over the battle's layer, where the confirmation covers the boxes above the pause box too.
ConfirmationBox* PauseBox::openConfirmation(const std::string& message, bool single) {
    ConfirmationBox* box = ConfirmationBox::createWithMessage(message, single, "", "");
    if (!box) {
        restoreBox();
        return nullptr;
    }
    confirmationOpen = true;
    (getParent() ? getParent() : this)->addChild(box, kConfirmationZOrder);
    return box;
}
