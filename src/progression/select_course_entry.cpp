// Entering and leaving the map: the banner, the cost multipliers, the one-time gift (select_course_gifts.cpp)
// or the level-up tutorial of the first visit, the music, the stamina bar and its countdown, and the
// return to the foreground.

#include <string>

#include "battle/student.h"
#include "battle_ui/tutorial_box.h"
#include "data/game_control.h"
#include "final_stage/final_stage_unit.h"
#include "platform/advertising.h"
#include "progression/level_up_box.h"
#include "progression/select_course.h"
#include "progression/select_course_keys.h"
#include "services/audio_manager.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/event/event_listener.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/list_view.h"
#include "services/language_manager.h"

namespace {

constexpr int kBannerScreen = 1;
constexpr uint8_t kTutorialOverlayOpacity = 200;
constexpr float kTutorialBoxWidth = 340.f;
const engine::Vec2 kTutorialBoxPosition(320.f, 568.f);
using select_course_keys::kGivePromoGlove;
using select_course_keys::kStarted;
using select_course_keys::kTutorialShown;
constexpr const char* kGameBecameActive = "GameBecameActive";

}  // namespace

// The counterpart is onExit(), which takes back the banner, the stamina bar, the listener and the
// scheduled update. Whatever is added here and does not go away with the layer needs its own step
// there.
void SelectCourse::onEnter() {
    LayerColor::onEnter();
    platform::Advertising& ads = platform::Advertising::getInstance();
    ads.loadBanner(kBannerScreen);
    ads.showBanner();
    engine::log("Select course scene entered.");

    // A glove's reduction lasts one stage.
    Student::cost_multiplier = 1.f;
    // Both multipliers are static, so a reduction set for the last stage would carry over into the
    // next one if either were left out here.
    FinalStageUnit::cost_multiplier = 1.f;
    engine::log("Dark Matter multiplier changed -> (%f, %f)", static_cast<double>(Student::cost_multiplier),
                static_cast<double>(FinalStageUnit::cost_multiplier));

    listView_->refreshView();
    listView_->jumpToBottom();

    GameControl* game = GameControl::getInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(kStarted, true);
    // Read before runLevelUpTutorial() sets the flag, so the visit that shows the tutorial gives
    // no gift. A gift already due waits for a later visit.
    const bool tutorialShown = settings->getBoolForKey(kTutorialShown, false);
    const bool givePromoGlove = settings->getBoolForKey(kGivePromoGlove, false);
    const int lastStage = game->getLastCompletedStage();
    engine::log("Give promo glove (after stage 4)? %s, Last completed stage? %i",
                givePromoGlove ? "Yes" : "No", lastStage);
    if (tutorialShown) {
        giveDueGift(lastStage);
    } else {
        runLevelUpTutorial();
    }

    AudioManager::getInstance()->playMenuBackgroundMusic();
    // The bar comes from GameControl, not from this layer, and onExit() hands it back through
    // removeStaminaBar().
    addChild(game->getStaminaBar(), kBarButtonZOrder);
    game->updateStaminaValues();
    listenForReturnToForeground();
    scheduleUpdate();
}

// The music is not stopped here: a screen that asks for another kind replaces it, and one that
// asks for the same kind lets it run on without a restart.
void SelectCourse::onExit() {
    platform::Advertising::getInstance().removeBanner();
    GameControl::getInstance()->removeStaminaBar();
    // A listener with a fixed priority is tied to no node, so it does not go away with the layer
    // and has to be removed by hand.
    if (activeListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(activeListener_);
        activeListener_ = nullptr;
    }
    engine::log("Exit select course scene");
    unscheduleUpdate();
    LayerColor::onExit();
}

void SelectCourse::update(float dt) {
    GameControl::getInstance()->updateStaminaTimer(dt);
}

// update() moves the countdown only while frames run, so the values are brought up to date when
// the app comes back. The callback captures nothing and does not depend on this layer.
void SelectCourse::listenForReturnToForeground() {
    activeListener_ = engine::EventListenerCustom::create(kGameBecameActive, [](engine::EventCustom*) {
        engine::log("App now active, updating stamina...");
        GameControl::getInstance()->updateStaminaValues();
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(activeListener_,
                                                                                             1);
}

// Queues three steps and runs the first at once; the other two each wait for a tap on a panel. The
// flag is stored before anything is shown, so a tutorial left half way does not come back on the
// next visit.
void SelectCourse::runLevelUpTutorial() {
    engine::log("Showing level up tutorial...");
    platform::Advertising::getInstance().hideBanner();
    engine::UserDefault::getInstance()->setBoolForKey(kTutorialShown, true);
    if (!tutorialOverlay_) {
        tutorialOverlay_ =
            addTouchPanel(kBoxZOrder, kTutorialOverlayOpacity, [this] { runNextTutorialStep(); });
    }
    tutorialSteps_ = {
        [this] { showTutorialBox("tutorial_level_up_0"); },
        [this] {
            showTutorialBox("tutorial_level_up_1");
            // The button shows through the overlay; the tap on it goes on to the box it opens.
            levelUpButton_->setLocalZOrder(kBoxZOrder + 1);
            // Invisible (opacity 0) and one above the raised button, so a tap on the button lands
            // here and runs the third step instead of pressing the button.
            tutorialTapPanel_ = addTouchPanel(kBoxZOrder + 2, 0, [this] { runNextTutorialStep(); });
        },
        [this] {
            removeTutorialBox();
            levelUpButton_->setLocalZOrder(kBarButtonZOrder);
            // The last instruction explains the box; it goes when the box is closed.
            if (LevelUpBox* box = openLevelUpBox()) box->onClosed = [this] { removeTutorialBox(); };
            // Both panels lead to runNextTutorialStep(). They go now so that taps reach the opened
            // box.
            tutorialOverlay_->removeFromParent();
            tutorialOverlay_ = nullptr;
            tutorialTapPanel_->removeFromParent();
            tutorialTapPanel_ = nullptr;
            // onClosed was set before this text existed. That works because removeTutorialBox()
            // reads tutorialBox_ when the box is closed, not when the callback is made.
            showTutorialBox("tutorial_level_up_2");
        },
    };
    runNextTutorialStep();
}

// The step is copied and taken off the queue before it runs, so it is not destroyed while it
// executes and a further call finds the next one. With an empty queue a tap does nothing.
void SelectCourse::runNextTutorialStep() {
    if (tutorialSteps_.empty()) return;
    const std::function<void()> step = tutorialSteps_.front();
    tutorialSteps_.pop_front();
    step();
}

// One text at a time: the former box goes first. If the new one cannot be created, tutorialBox_
// stays null and the tutorial goes on without that text.
void SelectCourse::showTutorialBox(const std::string& key) {
    removeTutorialBox();
    tutorialBox_ = TutorialBox::create(localizedText(key), kTutorialBoxWidth);
    if (!tutorialBox_) return;
    tutorialBox_->setPosition(kTutorialBoxPosition);
    addChild(tutorialBox_, kTutorialBoxZOrder);
}

void SelectCourse::removeTutorialBox() {
    if (!tutorialBox_) return;
    tutorialBox_->removeFromParent();
    tutorialBox_ = nullptr;
}

// Null when the box cannot be created, so a caller has to check before it sets onClosed.
LevelUpBox* SelectCourse::openLevelUpBox() {
    LevelUpBox* box = LevelUpBox::create();
    if (box) addChild(box, kBoxZOrder);
    return box;
}
