// Making the map: the sheets, the lists, the cards in story order with the open/locked frontier, and the
// bottom bar.

#include "progression/select_course.h"

#include "data/game_control.h"
#include "progression/course.h"
#include "progression/course_lists.h"
#include "progression/title_route.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "services/engine/ui/list_view.h"
#include "story/dialogue_scene.h"

namespace {

// init drops all sprite frames before loading these, so a sheet that the map needs has to be
// listed here even if an earlier screen had loaded it.
constexpr const char* kSheets[] = {
    "spritemaps/InterfaceSpriteMap-0001.plist", "spritemaps/StageSelectionSpriteMap-0001.plist",
    "spritemaps/StageSelectionSpriteMap-0002.plist", "spritemaps/StageSelectionSpriteMap-0003.plist",
    "spritemaps/LevelUpSpriteMap-0001.plist"};
constexpr float kWidth = 640.f;
constexpr float kHeight = 1136.f;
// 120 shorter than the screen. The list hangs from the top edge, which leaves the lowest 120 units
// for the bottom bar.
const engine::Size kListSize(640.f, 1016.f);
constexpr float kItemsMargin = 20.f;
const engine::Size kSpacerSize(5.f, 5.f);
constexpr float kBackButtonX = 50.f;
constexpr float kBackButtonScale = 0.7f;
constexpr float kLevelUpButtonX = 580.f;
constexpr float kLevelUpButtonScale = 0.9f;

// A button of a loaded sheet whose `released` runs when a touch on it ends.
engine::Button* barButton(const std::string& frame, std::function<void()> released) {
    engine::Button* button = engine::Button::create(frame, "", "", engine::Widget::TextureResType::PLIST);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setTouchEnabled(true);
    button->addClickEventListener([released](engine::Ref*) { released(); });
    return button;
}

// The state of a stage card whose stage was cleared: its best stars, or open when the save holds none.
CourseState clearedState(const std::string& id) {
    const int stars = GameControl::getInstance()->getStageClearInfo(id).clear_state;
    // The range is checked before the cast, so a saved value such as 0 becomes Unlocked instead of
    // a star state that does not exist.
    if (stars >= static_cast<int>(CourseState::OneStar) &&
        stars <= static_cast<int>(CourseState::FiveStars)) {
        return static_cast<CourseState>(stars);
    }
    return CourseState::Unlocked;
}

}  // namespace

engine::Scene* SelectCourse::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // The scene is returned even if the map could not be made; it is then empty.
    if (SelectCourse* map = create()) scene->addChild(map);
    return scene;
}

SelectCourse* SelectCourse::create() {
    return engine::createWithInit<SelectCourse>();
}

bool SelectCourse::init() {
    if (!LayerColor::initWithColor(engine::Color4B(0, 0, 0, 255), kWidth, kHeight)) return false;

    // Clearing must come before loading, or the sheets just added would be thrown out again.
    engine::AnimationCache::getInstance()->removeAllAnimations();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFrames();
    for (const char* sheet : kSheets) frames->addSpriteFramesWithFile(sheet);

    const std::map<int, std::string> dialogues = DialogueScene::getDialogues();
    // buildCards reads both stages_ and mangas_, so they are filled before it runs.
    stages_ = readCourseStages();
    mangas_ = readCourseMangas();

    listView_ = engine::ListView::create();
    listView_->setContentSize(kListSize);
    listView_->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    listView_->setPosition(engine::Vec2(kWidth / 2.f, kHeight));
    listView_->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    listView_->setBackGroundColor(engine::Color3B(255, 255, 255));
    listView_->setItemsMargin(kItemsMargin);
    listView_->setGravity(engine::ListView::Gravity::CENTER_HORIZONTAL);
    addChild(listView_);

    // The list puts its margin only between items, so a small spacer at each end keeps the outer
    // cards off the edges: 5 + 20 = 25 units above the first card.
    addSpacer();
    buildCards(dialogues);
    addSpacer();
    addBottomBar();
    return true;
}

// Walks the stages in order and stops after the first locked card. With room numbers running from
// 1 and three stages completed, stages 1 to 3 show their results, stage 4 is open, stage 5 is
// locked and the loop ends, provided no chapter steps in between.
void SelectCourse::buildCards(const std::map<int, std::string>& dialogues) {
    GameControl* game = GameControl::getInstance();
    // Signed throughout: with no rooms the final chapter's test S >= N - 1 holds for every S.
    const int stageCount = static_cast<int>(stages_.size());
    int lastStage = game->getLastCompletedStage();
    int lastManga = game->getLastCompletedManga();
    // With both counts at the maximum no chapter blocks a stage, and the final chapter comes out
    // unlocked.
    if (game->devIsStagesUnlocked()) lastStage = lastManga = stageCount;
    engine::log("Last completed stage: %i/%lu, Last completed manga: %i", lastStage,
                static_cast<unsigned long>(stages_.size()), lastManga);

    bool lockedAdded = false;
    for (int i = 0; i < stageCount; ++i) {
        // Dialogues are keyed by stage number, which is i + 1. A chapter card shares the name with
        // the stage that follows it; without an entry the name stays empty.
        const auto dialogue = dialogues.find(i + 1);
        const std::string dialogueName = dialogue == dialogues.end() ? "" : dialogue->second;

        bool blockedByChapter = false;
        // A chapter's key is the number of stages that come before it, so key 0 stands ahead of
        // the first stage.
        const auto chapter = mangas_.find(i);
        if (chapter != mangas_.end()) {
            Course* card = Course::createMangaCourse(chapter->second.name, i, chapter->second.character_name);
            const bool open = lastStage >= i;
            card->setCourseState(open ? CourseState::Unlocked : CourseState::Locked);
            addCard(card, dialogueName);
            if (!open) {
                // A locked chapter ends the map, so the stage behind it gets no card.
                lockedAdded = true;
                break;
            }
            // Only a chapter right at the player's progress can hold back the next stage. With 4
            // stages completed and 3 as the last chapter read, chapter 4 is open but stage 5 stays
            // locked until it is read.
            blockedByChapter = lastStage == i && lastManga < i;
        }

        const CourseStageInfo& stage = stages_[static_cast<size_t>(i)];
        Course* card = Course::createStageCourse(stage.id, stage.room_number, stage.targets);
        if (stage.room_number <= lastStage) {
            card->setCourseState(clearedState(stage.id));
        } else if (stage.room_number == lastStage + 1 && !blockedByChapter) {
            card->setCourseState(CourseState::Unlocked);
        } else {
            card->setCourseState(CourseState::Locked);
            lockedAdded = true;
        }
        addCard(card, dialogueName);
        if (lockedAdded) break;
    }

    // Past a locked card the player sees nothing more: the final chapter would otherwise let gold skip
    // an unread chapter and the last stage.
    if (!lockedAdded && lastStage >= stageCount - 1) {
        // With 30 stages and 29 completed, stage 30 is open and the loop ends without a locked
        // card, so the final chapter becomes the locked one. After all 30 it is unlocked.
        Course* finalCard = Course::createFinalManga();
        finalCard->setCourseState(lastStage == stageCount - 1 ? CourseState::Locked : CourseState::Unlocked);
        addCard(finalCard, "");
    }
}

void SelectCourse::addCard(Course* card, const std::string& dialogue) {
    if (!card) return;
    // The dialogue name is captured by value, because the string in buildCards is gone by the time
    // the card is tapped.
    card->setTapCallback(
        [this, dialogue](Course* tapped, CourseState state) { cardTapped(tapped, state, dialogue); });
    listView_->pushBackCustomItem(card);
}

void SelectCourse::addSpacer() {
    engine::Layout* spacer = engine::Layout::create();
    spacer->setContentSize(kSpacerSize);
    listView_->pushBackCustomItem(spacer);
}

void SelectCourse::addBottomBar() {
    engine::Sprite* bar = engine::Sprite::createShowingFrame("Interface/bar_bg.png");
    bar->setAnchorPoint(engine::Vec2(0.f, 0.f));
    bar->setPosition(engine::Vec2(0.f, 0.f));
    addChild(bar);
    // Half the bar's height centres both buttons on it, as barButton gives them a centred anchor.
    const float middle = bar->getContentSize().height / 2.f;

    engine::Button* back = barButton("Interface/buttons/back_normal.png", [] {
        engine::log("Go to home screen button pressed.");
        goToTitleScreen();
    });
    back->setPosition(engine::Vec2(kBackButtonX, middle));
    back->setScale(kBackButtonScale);
    // The order of 100 draws the buttons above the bar yet keeps them below the boxes, which use
    // 1136.
    addChild(back, kBarButtonZOrder);

    levelUpButton_ = barButton("LevelUp/button.png", [this] {
        engine::log("Go to character leve up screen button pressed.");
        openLevelUpBox();
    });
    levelUpButton_->setPosition(engine::Vec2(kLevelUpButtonX, middle));
    levelUpButton_->setScale(kLevelUpButtonScale);
    addChild(levelUpButton_, kBarButtonZOrder);
}

// The z-order decides what is blocked: the panel takes the touches meant for whatever lies beneath
// it, while nodes with a higher order stay usable. The pointer is returned so that the caller can
// remove the panel later.
engine::Layout* SelectCourse::addTouchPanel(int zOrder, uint8_t blackOpacity,
                                            std::function<void()> released) {
    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize(getContentSize());
    // At opacity 0 no background is set, so the panel is invisible but still swallows touches.
    if (blackOpacity > 0) {
        panel->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(engine::Color3B(0, 0, 0));
        panel->setBackGroundColorOpacity(blackOpacity);
    }
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(true);
    // Calling an empty std::function would throw, so without a callback the panel gets no listener
    // and merely blocks.
    if (released) panel->addClickEventListener([released](engine::Ref*) { released(); });
    addChild(panel, zOrder);
    return panel;
}
