#pragma once
// The stage map: a vertical list of cards, one per manga chapter and one per classroom stage in story
// order, ending with the final chapter. Cleared stages show their stars, the next card is open, the card
// after it is locked and nothing beyond it is shown. An open card starts its chapter or stage through the
// loading hub; a locked one offers to open it for gold. The map also shows the stamina bar, hands out
// the one-time gifts, runs the level-up tutorial on the first visit and leads to the level-up box.
//
// The map is rebuilt from the saved progress every time it is made and never changes its cards in
// place: whatever changes progress (a stage opened for gold, a gift) leaves through the hub for a new
// map. Card taps are taken until one of them starts something.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "progression/course_infos.h"
#include "progression/course_type.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/layer_color.h"

namespace engine {
class Button;
class EventListenerCustom;
class Layout;
class ListView;
class Scene;
}  // namespace engine
class ConfirmationBox;
class Course;
class LevelUpBox;
class TutorialBox;
struct MangaInfo;

class SelectCourse : public engine::LayerColor {
  public:
    static constexpr int kBoxZOrder = 1136;
    static constexpr int kBusyZOrder = 1246;
    static constexpr int kTutorialBoxZOrder = 1146;
    static constexpr int kBarButtonZOrder = 100;

    static engine::Scene* createScene();
    static SelectCourse* create();
    const char* getTypeName() const override { return "SelectCourse"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The box of a locked card: the chapter or stage with that number (a card's getNumber()).
    void lockedCoursePressed(CourseType type, int number);
    // Opens the card after stage `number` for gold and rebuilds the map; offers the shop without gold.
    void unlockStage(int number);
    // Whether the stage `courseId` may start now; when stamina is short it runs the out-of-stamina dialog
    // (the daily video offer, a refill with an energy drink, or the shop) and answers false.
    bool hasEnoughStamina(const std::string& courseId);
    // The touch-swallowing veil over the map while a video plays.
    void showBusyView();
    void hideBusyView();

    engine::ListView* getListView() const { return listView_; }
    engine::Button* getLevelUpButton() const { return levelUpButton_; }

  protected:
    SelectCourse() = default;
    bool init() override;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

  private:
    // Building (select_course.cpp).
    void buildCards(const std::map<int, std::string>& dialogues);
    void addCard(Course* card, const std::string& dialogue);
    void addSpacer();
    void addBottomBar();
    // A full-screen panel over the map that takes every touch, black at `blackOpacity` (0: clear);
    // `released`, when given, runs when a touch on it ends.
    engine::Layout* addTouchPanel(int zOrder, uint8_t blackOpacity, std::function<void()> released = {});

    // Taps (select_course_taps.cpp).
    void cardTapped(Course* card, CourseState state, const std::string& dialogue);
    void startThroughHub(const MangaInfo& manga, const std::string& dialogue, const std::string& course);
    // Adds a box over the map.
    void showBox(ConfirmationBox* box);
    // The ways to the shop, which is not in the game yet (see title_route.h).
    static void goToShop();

    // The one-time gifts (select_course_gifts.cpp).
    void giveDueGift(int lastCompletedStage);
    void giveStartingGold();
    void givePromoGlove();

    // Entering and leaving (select_course_entry.cpp).
    void runLevelUpTutorial();
    void runNextTutorialStep();
    void showTutorialBox(const std::string& key);
    void removeTutorialBox();
    LevelUpBox* openLevelUpBox();
    void listenForReturnToForeground();

    // The video's answer, which may come after the map was left.
    void rewardedVideoEnded(bool completed);

    // State, in the order the map keeps it.
    std::vector<CourseStageInfo> stages_;
    std::map<int, CourseMangaInfo> mangas_;
    engine::ListView* listView_ = nullptr;
    engine::Button* levelUpButton_ = nullptr;
    bool acceptingTaps_ = true;
    engine::Layout* busyView_ = nullptr;
    engine::Layout* tutorialOverlay_ = nullptr;
    engine::Layout* tutorialTapPanel_ = nullptr;
    TutorialBox* tutorialBox_ = nullptr;
    std::deque<std::function<void()>> tutorialSteps_;
    engine::EventListenerCustom* activeListener_ = nullptr;
};
