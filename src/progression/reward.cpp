/*
 * Builds the screen after a cleared stage and credits the player while doing so. initWithInfo
 * copies the battle's result into fields, lays out the labels and the close button, then calls
 * grantRewards, which fills them in, pays out, saves and queues the protagonist's level-ups.
 * Entering the scene works through that queue, then through the automatic level-ups; the onConfirm
 * of one box starts the next step. The close button runs a similar chain of loot boxes that ends
 * in leave_. The loot boxes only present what was credited earlier, while an automatic level-up is
 * paid just before its box opens.
 */
#include "progression/reward.h"

#include <algorithm>
#include <cstdio>

#include "data/game_control.h"
#include "data/record_lookup.h"
#include "data/student_level_stats.h"
#include "platform/advertising.h"
#include "progression/stage_map_route.h"
#include "services/audio_manager.h"
#include "services/confirmation_box.h"
#include "services/engine/action/actions.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kSheets[] = {"spritemaps/StageEndSpriteMap-0001.plist",
                                   "spritemaps/InterfaceSpriteMap-0001.plist",
                                   "spritemaps/ShopSpriteMap-0001.plist"};
// Design size of the screen; the fixed positions in initWithInfo are points within this 640 by
// 1136 area.
constexpr float kWidth = 640.f;
constexpr float kHeight = 1136.f;
constexpr float kLabelFontSize = 30.f;
constexpr float kCloseFontSize = 40.f;
constexpr float kMarkGap = 5.f;
constexpr float kMarkScale = 0.5f;
constexpr int kBoxZOrder = 1136;
constexpr float kInterstitialDelay = 1.f;
constexpr const char* kShujinkou = "shujinkou";
const engine::Color4B kLabelColour(0, 0, 0, 255);
const engine::Color3B kCloseTitleColour(255, 255, 255);

// "<text of key><separator><number>": the text is a value here, never a format.
std::string textWithNumber(const char* key, const char* format, int number) {
    char buffer[256];
    // At most 255 characters are kept and the result is always terminated. With the text
    // "Experience", the format "%s +%i" and 120, this gives "Experience +120".
    std::snprintf(buffer, sizeof(buffer), format, localizedText(key).c_str(), number);
    return buffer;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& frameName, const engine::Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::createShowingFrame(frameName);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// Frames exist per star count, so 3 gives "StageEnd/stars3.png"; grantRewards passes 1 to 5.
std::string starsFrame(int stars) {
    return "StageEnd/stars" + std::to_string(stars) + ".png";
}

}  // namespace

// Making the scene already pays the rewards, because create runs grantRewards. Call it once per
// cleared stage, and only when the screen is really going to be shown.
engine::Scene* Reward::createScene(const RoomClearedInfo& info) {
    Reward* layer = create(info);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

Reward* Reward::create(const RoomClearedInfo& info) {
    auto* layer = new Reward();
    if (!layer->initWithInfo(info)) {
        // The layer has not been handed to autorelease yet, so it is deleted directly. Nothing has
        // been credited at this point: initWithInfo can only fail before it reaches grantRewards.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Reward::initWithInfo(const RoomClearedInfo& info) {
    if (!Node::init()) return false;
    // The sheets come first because the sprites and the button below are looked up in them by
    // frame name.
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    courseId_ = info.course_id;
    stageNumber_ = info.stage_number;
    remainingCost_ = info.remaining_cost;
    characters_ = info.characters;
    noContinues_ = info.no_continues;
    shujinkouNotFainted_ = info.shujinkou_not_fainted;
    nakamuraFullHp_ = info.nakamura_full_hp;
    noStudentsFainted_ = info.no_students_fainted;

    setContentSize(engine::Size(kWidth, kHeight));
    addSprite(this, "StageEnd/BG.png", engine::Vec2(kWidth / 2.f, kHeight / 2.f));
    // Labels, stars and marks go into this layout rather than onto the screen itself, so that
    // showLootBox can hide them in one step while the background and the close button stay.
    content_ = engine::Layout::create();
    content_->setContentSize(engine::Size(kWidth, kHeight));
    content_->setPosition(engine::Vec2(0.f, 0.f));
    addChild(content_);

    addSprite(content_, "StageEnd/clear.png", engine::Vec2(320.f, 836.f));
    // One star is only the starting picture; grantRewards swaps in the frame for the real count.
    stars_ = addSprite(content_, starsFrame(1), engine::Vec2(320.f, 726.f));
    noContinuesLabel_ = addLabel(localizedText("stage_end_no_continues"), engine::Vec2(300.f, 649.f));
    shujinkouNotFaintedLabel_ =
        addLabel(localizedText("stage_end_shujinkou_not_fainted"), engine::Vec2(320.f, 607.f));
    nakamuraFullHpLabel_ = addLabel(localizedText("stage_end_nakamura_full_hp"), engine::Vec2(300.f, 565.f));
    noStudentsFaintedLabel_ =
        addLabel(localizedText("stage_end_no_students_fainted"), engine::Vec2(300.f, 523.f));
    // This text and the next one are placeholders that grantRewards overwrites before the screen
    // is shown.
    experienceLabel_ = addLabel("Experience Gained:", engine::Vec2(320.f, 449.f));
    remainingCostLabel_ = addLabel("Remaining Cost:", engine::Vec2(320.f, 407.f));

    leave_ = [] { goToStageMap(); };

    closeButton_ =
        engine::Button::create("StageEnd/button.png", "", "", engine::Widget::TextureResType::PLIST);
    closeButton_->setPosition(engine::Vec2(320.f, 100.f));
    closeButton_->setTitleText(localizedText("stage_end_close"));
    closeButton_->setTitleFontName(LanguageManager::getInstance()->getFontName(FontType::General));
    closeButton_->setTitleFontSize(kCloseFontSize);
    closeButton_->setTitleColor(kCloseTitleColour);
    closeButton_->setTouchEnabled(true);
    addChild(closeButton_);

    // Has to follow the layout above: it writes into the labels and stars_, places marks beside
    // the condition labels and gives closeButton_ its listener.
    grantRewards();

    runAction(engine::Sequence::create(engine::DelayTime::create(kInterstitialDelay),
                                       engine::CallFunc::create([this] { offerInterstitial(); })));
    return true;
}

engine::Label* Reward::addLabel(const std::string& shown, const engine::Vec2& position) {
    engine::Label* label = engine::Label::createWithTTF(
        shown, LanguageManager::getInstance()->getFontName(FontType::General), kLabelFontSize, 0.f,
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // The centred anchor matters to addConditionMark, which finds the right edge of the text as
    // the position plus half the width.
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setTextColor(kLabelColour);
    label->setPosition(position);
    content_->addChild(label);
    return label;
}

void Reward::addConditionMark(const engine::Label* label, bool met) {
    // The mark sits just past the end of the text, whatever the language. A label at x 300 that is
    // 200 wide gets its mark at 300 + 100 + 5 = 405. Label and mark share content_ as parent, so
    // the coordinates match.
    const engine::Vec2 spot(label->getPositionX() + label->getContentSize().width * 0.5f + kMarkGap,
                            label->getPositionY());
    addSprite(content_, met ? "StageEnd/check.png" : "StageEnd/cross.png", spot)->setScale(kMarkScale);
}

void Reward::grantRewards() {
    if (rewardsGranted_) return;
    // Raised before anything is paid, since the steps below add to running totals and a second
    // pass would pay twice.
    rewardsGranted_ = true;
    GameControl* game = GameControl::getInstance();

    const StageRewards& rewards = recordOf(GameControl::reward_parameters, courseId_);
    // A copy of the saved result from before this clear. It must be read before setStageClearInfo
    // below, or the first clear and the old best would no longer be recognisable.
    const StageClearInfo previous = game->getStageClearInfo(courseId_);
    const bool firstClear = previous.clear_state == 0;

    // A first clear pays in full, a replay is scaled and the fraction dropped: 75 with a
    // multiplier of 0.5 gives 37.5, so 37. The same amount goes to the shared experience here and
    // to the protagonist's own pool further down.
    float experience = static_cast<float>(rewards.experience);
    if (!firstClear) experience *= game->getReplayExperienceMultiplier();
    const int gained = static_cast<int>(experience);
    game->addExperience(gained);
    experienceLabel_->setString(textWithNumber("stage_end_gained_experience", "%s +%i", gained));

    remainingCostLabel_->setString(textWithNumber("stage_end_remaining_cost", "%s %i", remainingCost_));
    // Topped up even while the container is locked; the store clamps to the capacity.
    game->setContainedCost(game->getContainedCost() + remainingCost_);

    addConditionMark(nakamuraFullHpLabel_, nakamuraFullHp_);
    addConditionMark(noContinuesLabel_, noContinues_);
    addConditionMark(noStudentsFaintedLabel_, noStudentsFainted_);
    addConditionMark(shujinkouNotFaintedLabel_, shujinkouNotFainted_);

    // The clear itself is worth one star and each condition that was met adds one, so the range is
    // 1 to 5; two conditions met give 3.
    const int stars = 1 + nakamuraFullHp_ + noContinues_ + shujinkouNotFainted_ + noStudentsFainted_;
    int best = previous.clear_state;
    bool firstPerfectClear = false;
    // The saved best never drops, and the perfect bonus is due only when five stars beat it. From
    // 3 to 5 raises the best and earns the bonus; 5 after 5 earns nothing more; 2 after 4 keeps 4.
    if (stars > best) {
        best = stars;
        firstPerfectClear = stars == 5;
    }
    // Shows the stars of this run, which may be fewer than the saved best.
    stars_->setSpriteFrame(starsFrame(stars));

    // Both loots can fall due together: a first clear with five stars pays the base loot here and
    // the one-time loot below.
    if (firstClear) {
        engine::log("First time clear:");
        giveLoot(rewards.base);
    }
    if (firstPerfectClear) {
        engine::log("First perfect clear:");
        giveLoot(rewards.once);
    }
    installCloseHandler(rewards, firstClear, firstPerfectClear);

    StageClearInfo result;
    result.course_id = courseId_;
    result.clear_state = best;
    game->setStageClearInfo(stageNumber_, result, characters_);

    // From here on the pool is worked on in the field, because shujinkouLevelUp takes its prices
    // from it.
    shujinkouExperience_ = static_cast<float>(game->getCurrentShujinkouExperience() + gained);
    // shujinkouLevelUp pays, and the body then raises the level so that the next pass sees the new
    // price. With a pool of 250 and prices of 100 and 120 the loop runs twice and leaves 30. The
    // details are read before the level is raised, as in autoLevelUpCharacters.
    while (shujinkouLevelUp()) {
        pendingShujinkouLevelUps_.push_back(game->getLevelUpInformation(kShujinkou));
        game->levelUpCharacter(kShujinkou);
    }
    game->setCurrentShujinkouExperience(static_cast<int>(shujinkouExperience_));
    // That setter keeps the pool in memory only; the screen must not be left with it unsaved.
    game->saveGameDataFile();
    // Turned round so that showNextLevelUp can pop from the back and still show the level-ups in
    // the order they were earned.
    std::reverse(pendingShujinkouLevelUps_.begin(), pendingShujinkouLevelUps_.end());
}

void Reward::giveLoot(const std::vector<Loot>& loot) {
    for (const Loot& item : loot) {
        if (item.second == 0) continue;
        engine::log("Giving %i of %s", item.second, item.first.c_str());
        GameControl::getInstance()->addItems(item.first, item.second);
    }
}

// Only takes the price from the pool; the caller must raise the level after a true answer. At the
// maximum level, or when the pool is short, the pool is left untouched. A pool equal to the price
// is enough and drops to 0.
bool Reward::shujinkouLevelUp() {
    GameControl* game = GameControl::getInstance();
    const int level = game->getCharacterCurrentExpLevel(kShujinkou);
    if (level >= game->getCharacterMaxExpLevel(kShujinkou)) return false;
    const int cost = levelUpPrice(kShujinkou, level);
    if (shujinkouExperience_ < static_cast<float>(cost)) return false;
    shujinkouExperience_ -= static_cast<float>(cost);
    return true;
}

void Reward::installCloseHandler(const StageRewards& rewards, bool firstClear, bool firstPerfectClear) {
    // The rewards and both flags are captured by value, since the press comes long after
    // grantRewards has returned and the saved result by then includes this clear.
    closeButton_->addClickEventListener([this, rewards, firstClear, firstPerfectClear](engine::Ref*) {
        engine::log("Close Button Pressed");
        // Stops a second press from starting the chain again, and makes acceptInterstitial refuse
        // from now on.
        closeButton_->setEnabled(false);
        const bool showBonus = firstPerfectClear && !rewards.once.empty();
        if (firstClear && !rewards.base.empty()) {
            engine::log("Showing first time clear loot...");
            showLootBox("stage_end_base_loot", rewards.base, [this, showBonus, once = rewards.once] {
                if (showBonus) {
                    showLootBox("stage_end_bonus_loot", once, [this] { leave_(); });
                } else {
                    leave_();
                }
            });
        } else if (showBonus) {
            engine::log("Showing first time PERFECT clear loot...");
            showLootBox("stage_end_bonus_loot", rewards.once, [this] { leave_(); });
        } else {
            engine::log("Not showing any loot.");
            leave_();
        }
    });
}

// The content is not shown again afterwards: what follows is either another loot box or leave_.
void Reward::showLootBox(const char* titleKey, const std::vector<Loot>& loot, std::function<void()> then) {
    content_->setVisible(false);
    ConfirmationBox* box = ConfirmationBox::createStageRewardsReceivedBox(localizedText(titleKey), loot);
    // Without its box the player could never leave: go on at once.
    if (!box) {
        then();
        return;
    }
    box->onConfirm = std::move(then);
    addChild(box, kBoxZOrder);
}

// Unlike showLootBox this leaves the content visible, as the player returns to it after the last
// level-up.
void Reward::showLevelUpBox(const std::string& student, const LevelUpDetails& details,
                            std::function<void()> then) {
    AudioManager::getInstance()->playSoundEffect(SoundEffect::LevelUp, 0.f);
    ConfirmationBox* box = ConfirmationBox::createLevelUpBox(student, details);
    if (!box) {
        then();
        return;
    }
    box->onConfirm = std::move(then);
    addChild(box, kBoxZOrder);
}

void Reward::onEnter() {
    Node::onEnter();
    nextLevelUp_ = [this] { showNextLevelUp(); };
    nextLevelUp_();
    AudioManager::getInstance()->playRewardsBackgroundMusic();
}

void Reward::onExit() {
    platform::Advertising::getInstance().cleanupStageClearInterstitial();
    Node::onExit();
}

void Reward::showNextLevelUp() {
    if (pendingShujinkouLevelUps_.empty()) {
        autoLevelUpCharacters();
        return;
    }
    // Copied before pop_back destroys the element it refers to.
    const LevelUpDetails details = pendingShujinkouLevelUps_.back();
    pendingShujinkouLevelUps_.pop_back();
    showLevelUpBox(kShujinkou, details, [this] { nextLevelUp_(); });
}

// Handles one student, then runs again when the box closes. The setting, the student and the price
// are looked up afresh in each round, so the chain ends once no name comes back. A price of 120
// out of 300 leaves 180 for the next round.
void Reward::autoLevelUpCharacters() {
    if (!engine::UserDefault::getInstance()->getBoolForKey("auto_level_up", false)) {
        engine::log("Auto level up is off.");
        return;
    }
    GameControl* game = GameControl::getInstance();
    const auto [name, price] = game->isLevelUpAvailableForAnyChar();
    if (name.empty()) {
        engine::log("No more students to auto level up.");
        return;
    }
    engine::log("Enough experience to level up '%s' + auto level up is on.", name.c_str());
    const LevelUpDetails details = game->getLevelUpInformation(name);
    game->addExperience(-price);
    game->levelUpCharacter(name);
    showLevelUpBox(name, details, [this] { autoLevelUpCharacters(); });
}

void Reward::offerInterstitial() {
    // The network asks back later, maybe after the screen has gone: the layer stays alive until it has.
    engine::RefPtr<Reward> self(this);
    platform::Advertising::getInstance().showStageClearInterstitial(
        [self] { return self->acceptInterstitial(); });
}

bool Reward::acceptInterstitial() {
    // The close listener disables the button, so its enabled state also tells whether the player
    // is already leaving.
    if (advertisementAccepted_ || !closeButton_->isEnabled()) return false;
    advertisementAccepted_ = true;
    return true;
}
