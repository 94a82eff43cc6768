// Entering and leaving the map: the entry steps in order, the level-up tutorial of the first visit, the
// starting-gold gift of a later one, the return to the foreground, the back button, an open stage card
// tapped through the hub and its conversation into the battle, and the pictures of a new player's map and a
// later one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/game.h"
#include "battle/student.h"
#include "battle_ui/tutorial_box.h"
#include "final_stage/final_stage_unit.h"
#include "platform/advertising.h"
#include "progression/level_up_box.h"
#include "progression/stage_map_route.h"
#include "select_course_fixture.h"
#include "services/engine/assets/image.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/language_manager.h"
#include "services/text_placeholders.h"
#include "story/dialogue_scene.h"
#include "support/test_paths.h"
#include "testing/scene_query.h"

namespace {

// Plays the map through taps, frames and switches to the background, then judges the outcome by
// the log, the saved settings, the advertising state and the nodes on screen. The helpers search
// the scene anew at every call, so an empty result means that nothing of the kind is there now.
// The picture tests build on the same class: they save a screenshot, load it back and compare
// single pixels with the fills of the placeholder art. Settings and game state outlast a scene, so
// a test prepares them in the callback of openMap and clears the log before it checks a later
// phase.
class MapEntryTest : public SelectCourseTest {
  protected:
    // Takes the first direct child of the map that is a button other than the level-up button. A
    // further button placed ahead of it among the children would be found instead.
    engine::Button* backButton() const {
        for (engine::Node* child : map()->getChildren()) {
            auto* button = dynamic_cast<engine::Button*>(child);
            if (button && button != map()->getLevelUpButton()) return button;
        }
        return nullptr;
    }
    // The advertising object is shared by the whole process, so its banner state is reset here to
    // keep it from reaching the next test.
    void TearDown() override {
        platform::Advertising::reset();
        SelectCourseTest::TearDown();
    }
    // The text the tutorial box shows, or "" when none shows.
    std::string tutorialText() const {
        TutorialBox* box = velmora_testing::findFirstOfType<TutorialBox>(app->runningScene());
        if (!box) return "";
        // Only nodes with a shown text pass the filter, so the dereference below cannot meet a
        // null. The loop returns at the first of them.
        for (engine::Node* node : velmora_testing::findAll(
                 box, [](engine::Node* n) { return velmora_testing::shownText(n) != nullptr; })) {
            return *velmora_testing::shownText(node);
        }
        return "";
    }
    // Null while no box is open; the tutorial test checks that absence before its tap.
    LevelUpBox* levelUpBox() const {
        return velmora_testing::findFirstOfType<LevelUpBox>(app->runningScene());
    }
    // Opens the map with the gift marked as due, so that the last completed stage alone decides
    // whether it is given: 2 brings it, 1 does not.
    void withStartingGoldDue(int lastStage) {
        writeRooms(4);
        writeMangas({});
        openMap([lastStage](GameControl& game) {
            game.unlockStage(lastStage);
            engine::UserDefault::getInstance()->setBoolForKey("give_starting_gold", true);
        });
    }
};

TEST_F(MapEntryTest, EnteringRunsItsStepsInOrderAndLeavingUndoesThem) {
    writeRooms(3);
    writeMangas({});
    openMap([](GameControl&) {
        // Both multipliers start away from 1, so the later checks for 1 prove that entering the
        // map reset them.
        Student::cost_multiplier = 0.8f;
        FinalStageUnit::cost_multiplier = 0.8f;
    });
    EXPECT_TRUE(
        loggedInOrder({"Last completed stage: 0/3, Last completed manga: 0", "Select course scene entered.",
                       "Dark Matter multiplier changed -> (1.000000, 1.000000)",
                       "Give promo glove (after stage 4)? No, Last completed stage? 0", "Playing menu bgm.",
                       "Updating stamina..."}));
    EXPECT_EQ(Student::cost_multiplier, 1.f);
    EXPECT_EQ(FinalStageUnit::cost_multiplier, 1.f);
    // The default is false, so a key that was never written fails the check.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("started", false));
    platform::Advertising& ads = platform::Advertising::getInstance();
    EXPECT_EQ(ads.getBannerScreen(), 1);
    EXPECT_TRUE(ads.isBannerVisible());
    // The bar belongs to the game control and not to the map, so this pointer is used again after
    // the map has been left, to see that the bar was detached.
    engine::Layout* bar = control()->getStaminaBar();
    EXPECT_EQ(bar->getParent(), map());

    app->tap(velmora_testing::worldCentre(backButton()));
    EXPECT_TRUE(logged("Go to home screen button pressed."));
    // The change of scene takes some frames, so the test runs on until the title shows and fails
    // if that takes too long.
    ASSERT_TRUE(app->runUntil([this] { return onTitleScreen(); }, 2.0));
    EXPECT_TRUE(logged("Exit select course scene"));
    EXPECT_FALSE(ads.isBannerLoaded());
    EXPECT_EQ(bar->getParent(), nullptr);

    app->clearLog();
    app->enterBackground();
    app->enterForeground();
    // Gives a listener left behind by the map the frames it would need to write its line.
    runFrames(2);
    EXPECT_FALSE(logged("App now active, updating stamina...")) << "the map no longer listens";
}

TEST_F(MapEntryTest, ReturningToTheForegroundCreditsTheStaminaEarnedMeanwhile) {
    writeRooms(3);
    writeMangas({});
    // Adding the negative of the current amount empties the stamina, so what is found later was
    // credited afterwards.
    openMap([](GameControl& game) { game.addStamina(-game.getCurrentStamina(), false); });
    const double period = control()->getSecondsPerStamina();
    // Moves the last recorded time back by three periods, which makes three points due on the
    // return. The check below asks for at least 3, so time that passes during the run does no
    // harm.
    control()->setLastAbsoluteTime(control()->getLastAbsoluteTime() - 3.0 * period);
    app->enterBackground();
    app->enterForeground();
    runFrames(1);
    EXPECT_TRUE(logged("App now active, updating stamina..."));
    EXPECT_GE(control()->getCurrentStamina(), 3);
}

TEST_F(MapEntryTest, TheFirstVisitRunsTheLevelUpTutorialAndGivesNoGift) {
    writeRooms(4);
    writeMangas({});
    const int goldBefore = 0;
    // Stage 3 is done and the gift is marked as due, so only the tutorial stands in its way. The
    // false passed last replaces the default that the other tests use. Gold is emptied first,
    // which makes 0 the amount to expect.
    openMap(
        [](GameControl& game) {
            game.unlockStage(3);
            game.addGold(-game.getCurrentGold());
            engine::UserDefault::getInstance()->setBoolForKey("give_starting_gold", true);
        },
        false);
    EXPECT_TRUE(logged("Showing level up tutorial..."));
    EXPECT_FALSE(logged("Giving starting gold..."));
    EXPECT_EQ(control()->getCurrentGold(), goldBefore);
    EXPECT_FALSE(platform::Advertising::getInstance().isBannerVisible());
    // The tutorial counts as shown while its first text is still on screen, not only once it has
    // been finished.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("exp_tutorial_shown", false));
    EXPECT_EQ(tutorialText(), localizedText("tutorial_level_up_0"));

    // A tap on the open screen moves the tutorial from its first text to its second.
    app->tap(engine::Vec2(320.f, 900.f));
    EXPECT_EQ(tutorialText(), localizedText("tutorial_level_up_1"));
    // The button is lifted above the box layer for this step and must be back at its usual order
    // once tapped, as checked below.
    EXPECT_GT(map()->getLevelUpButton()->getLocalZOrder(), SelectCourse::kBoxZOrder) << "above the overlay";
    EXPECT_EQ(levelUpBox(), nullptr);

    app->tap(velmora_testing::worldCentre(map()->getLevelUpButton()));
    // The lines below dereference the box, so the test stops here if the tap did not open it.
    ASSERT_NE(levelUpBox(), nullptr);
    EXPECT_EQ(levelUpBox()->getLocalZOrder(), SelectCourse::kBoxZOrder);
    EXPECT_EQ(map()->getLevelUpButton()->getLocalZOrder(), SelectCourse::kBarButtonZOrder);
    EXPECT_EQ(tutorialText(), localizedText("tutorial_level_up_2"));

    levelUpBox()->closeBox();
    // The instruction is looked for only after a frame has run since the box closed.
    runFrames(1);
    EXPECT_EQ(tutorialText(), "") << "the last instruction goes with the box";
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("give_starting_gold", false))
        << "the gift waits for a later visit";
}

TEST_F(MapEntryTest, ALaterVisitPastStageOneGivesTheStartingGoldOnce) {
    withStartingGoldDue(2);
    // The amount is read from the game control and filled into the message, so the test holds for
    // any configured gift.
    const int gold = control()->getStartingGold();
    EXPECT_TRUE(logged("Giving starting gold..."));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxShows(boxes()[0],
                         fillPlaceholders(localizedText("starting_gold_message"), {std::to_string(gold)})));
    ASSERT_TRUE(tapText(localizedText("starting_gold_button")));
    EXPECT_TRUE(logged("Showing purchases window"));
    // The button leads away from the map to the title screen, which makes the next entry a true
    // second visit.
    ASSERT_TRUE(app->runUntil([this] { return onTitleScreen(); }, 2.0));

    // The first visit logged the gift, and without this the check below would find that old line.
    app->clearLog();
    const int after = control()->getCurrentGold();
    goToStageMap();
    // The map may not exist yet during the change of scene, so the null test comes before the
    // call.
    ASSERT_TRUE(app->runUntil([this] { return map() != nullptr && map()->isRunning(); }, 2.0));
    EXPECT_FALSE(logged("Giving starting gold..."));
    EXPECT_EQ(control()->getCurrentGold(), after);
    EXPECT_TRUE(boxes().empty());
}

// The same setup as the test above with one stage less, which fixes the boundary between stages 1
// and 2.
TEST_F(MapEntryTest, NoStartingGoldBeforeStageTwo) {
    withStartingGoldDue(1);
    EXPECT_FALSE(logged("Giving starting gold..."));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MapEntryTest, AnOpenStageCardLeadsThroughTheHubAndItsConversationIntoTheBattle) {
    openMap();  // the campaign's own rooms, chapters and conversations
    // Indexing a map at a missing key yields an empty string, so a campaign without a conversation
    // at position 1 is caught by the next assertion.
    const std::string conversation = DialogueScene::getDialogues()[1];
    ASSERT_FALSE(conversation.empty()) << "the campaign opens with a conversation";
    Course* stage = card(CourseType::StageCourse, 1);
    ASSERT_NE(stage, nullptr);
    // The test needs a stage that can be entered, so any other state ends it before the tap.
    ASSERT_EQ(stage->getCourseState(), CourseState::Unlocked);
    tapCard(stage);
    const std::string hub = "LoadingScene::createLoadingScene('','" + conversation + "','1時間目')";
    EXPECT_TRUE(logged(hub));
    ASSERT_TRUE(app->runUntil(
        [this] { return velmora_testing::findFirstOfType<DialogueScene>(app->runningScene()) != nullptr; },
        1.0));
    // A line a second until the battle shows.
    const auto inBattle = [this] {
        return velmora_testing::findFirstOfType<Game>(app->runningScene()) != nullptr;
    };
    // Limited to 20 rounds, so a conversation that never ends fails at the assertion below instead
    // of hanging the run.
    for (int line = 0; line < 20 && !inBattle(); ++line) {
        app->runSeconds(1.0);
        app->tap(engine::Vec2(320, 568));
    }
    ASSERT_TRUE(app->runUntil(inBattle, 1.0));
    // Exactly one entry, so none of the taps that moved the conversation on started the stage
    // again.
    EXPECT_EQ(app->countLogged(hub), 1u);
}

TEST_F(MapEntryTest, AnOpenChapterStartsWithoutAStaminaCheck) {
    // Stamina is emptied so that a check, if there were one, would refuse the tap.
    openMap([](GameControl& game) { game.addStamina(-game.getCurrentStamina(), false); });
    tapCard(card(CourseType::MangaCourse, 0));
    EXPECT_FALSE(logged("Not enough stamina remaining"));
    EXPECT_TRUE(boxes().empty());
    // A chapter fills the first argument, which is empty for a stage card. The conversation at
    // position 1 and the first stage follow it in the same call.
    EXPECT_TRUE(logged("LoadingScene::createLoadingScene('Intro','" + DialogueScene::getDialogues()[1] +
                       "','1時間目')"));
}

// The picture of the screen as a player sees it (VELMORA_MAP_SHOTS names a folder to keep it in).
class MapPictureTest : public MapEntryTest {
  protected:
    // The file is loaded only if it was saved, and false stands for a failure of either step.
    // Without the environment variable the picture goes to the test's own writable folder.
    bool takePicture(const std::string& name) {
        const char* folder = std::getenv("VELMORA_MAP_SHOTS");
        const std::string path = (folder ? folder : writable.path()) + "/" + name;
        return app->saveScreenshot(path) && picture.loadPng(path);
    }
    // The colour the picture shows at a design point (its rows count from the top).
    engine::Color4B shownAt(const engine::Vec2& point) const {
        // Scene y grows upwards and picture rows grow downwards, so with a height of 1136 the
        // point y 145 is read from row 990. This takes one pixel per design point; the new
        // player's test checks the picture's size for that reason.
        return picture.pixelAt(static_cast<int>(point.x), picture.height() - 1 - static_cast<int>(point.y));
    }
    // A point just inside the lower left corner of the card's sprite made for one of `frames`, whether
    // it shows or not, inside the placeholder's border and clear of its caption; none when the card has
    // no such sprite or it is not wholly over the list.
    static bool cornerOf(Course* course, const std::vector<std::string>& frames, engine::Vec2& point) {
        // Only the first matching sprite counts, since both paths of the loop body return.
        for (engine::Node* node : velmora_testing::findAll(course, [&frames](engine::Node* n) {
                 auto* sprite = dynamic_cast<engine::Sprite*>(n);
                 return sprite &&
                        std::any_of(frames.begin(), frames.end(), [sprite](const std::string& frame) {
                            return velmora_testing::showsFrame(sprite, frame);
                        });
             })) {
            const engine::Rect bounds = velmora_testing::worldBounds(node);
            // A sprite that reaches below the list or above the screen is refused, because the
            // pixel at its corner might then belong to something else. The point is left unchanged
            // in that case.
            if (bounds.getMinY() < kBarTop || bounds.getMaxY() > kScreenHeight) return false;
            point = engine::Vec2(bounds.getMinX() + 3.f, bounds.getMinY() + 3.f);
            return true;
        }
        return false;
    }
    // Lists the locked frame and those for 0 to 5 stars, so the sprite is found whatever state the
    // card is in.
    static bool starsPoint(Course* course, engine::Vec2& point) {
        std::vector<std::string> frames = {"StageSelection/Other/stars_locked.png"};
        for (int stars = 0; stars <= 5; ++stars) {
            frames.push_back("StageSelection/Other/stars" + std::to_string(stars) + ".png");
        }
        return cornerOf(course, frames, point);
    }
    // A hidden lock is found too, which lets a test look at what an open chapter shows in its
    // place.
    static bool lockPoint(Course* course, engine::Vec2& point) {
        return cornerOf(course, {"StageSelection/Other/locked.png"}, point);
    }
    // Every stage card wholly over the list shows the locked grey or the gold of its stars in the
    // picture, as its state says; returns how many cleared cards showed.
    int expectStarsAsTheStatesSay() const {
        int cleared = 0;
        for (Course* course : cards()) {
            engine::Vec2 point;
            // The type is tested first, so chapters never reach the search. Stage cards partly
            // outside the list are passed over and not failed.
            if (course->getType() != CourseType::StageCourse || !starsPoint(course, point)) continue;
            const CourseState state = course->getCourseState();
            // Adds the card's name to a failure, since the same check runs for many cards.
            SCOPED_TRACE(course->getName());
            // Grey is expected for the locked state alone; an open stage without a clear shows
            // gold as well.
            EXPECT_EQ(shownAt(point), state == CourseState::Locked ? kLockedGrey : kStarsGold);
            // Counting the cleared cards lets the caller reject a run in which none was in view
            // and the loop proved little.
            if (state != CourseState::Locked && state != CourseState::Unlocked) ++cleared;
        }
        return cleared;
    }

    static constexpr float kBarTop = 120.f;
    static constexpr float kScreenWidth = 640.f;
    static constexpr float kScreenHeight = 1136.f;
    // The placeholder art's fills: "stars_locked", "stars0" to "stars5", the Intro chapter's picture, a
    // chapter's title background and the lock.
    const engine::Color4B kLockedGrey{128, 128, 128, 255};
    const engine::Color4B kStarsGold{240, 192, 48, 255};
    const engine::Color4B kIntroPicture{224, 192, 160, 255};
    const engine::Color4B kMangaTitleBackground{248, 216, 232, 255};
    const engine::Color4B kLock{96, 96, 96, 255};
    // Filled by takePicture, which must succeed before any colour is read.
    engine::Image picture;
};

TEST_F(MapPictureTest, ANewPlayerSeesTheFirstChapterTheOpenFirstStageAndTheNextChapterLocked) {
    openMap();  // the campaign's own rooms and chapters
    ASSERT_TRUE(takePicture("map_new_player.png"));
    // Guards the colour checks: at any other size the design points would fall on the wrong
    // pixels.
    ASSERT_EQ(picture.width(), static_cast<int>(kScreenWidth));
    ASSERT_EQ(picture.height(), static_cast<int>(kScreenHeight));

    Course* intro = card(CourseType::MangaCourse, 0);
    Course* tennis = card(CourseType::MangaCourse, 1);
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(tennis, nullptr);
    // The sample lies 6 points inside the card's lower left corner, where the chapter's picture is
    // expected.
    const engine::Rect introBounds = velmora_testing::worldBounds(intro);
    EXPECT_EQ(shownAt(engine::Vec2(introBounds.getMinX() + 6.f, introBounds.getMinY() + 6.f)), kIntroPicture);

    engine::Vec2 stars, introLock, tennisLock;
    // Each position must be found before its colour is compared, as a failed search leaves the
    // point without a useful value.
    ASSERT_TRUE(starsPoint(card(CourseType::StageCourse, 1), stars));
    ASSERT_TRUE(lockPoint(intro, introLock));
    ASSERT_TRUE(lockPoint(tennis, tennisLock));
    EXPECT_EQ(shownAt(stars), kStarsGold);
    EXPECT_EQ(shownAt(introLock), kMangaTitleBackground) << "an open chapter's lock is not drawn";
    EXPECT_EQ(shownAt(tennisLock), kLock);
}

TEST_F(MapPictureTest, AMidCampaignSaveShowsItsClearedStagesStarredAndTheFrontierLocked) {
    openMap([](GameControl& game) {
        for (int stage = 1; stage <= 6; ++stage) {
            StageClearInfo info;
            info.course_id = std::to_string(stage) + "時間目";
            // Stages 1 to 6 get 2, 3, 4, 5, 1 and 2 stars. The result is never 0, so every one of
            // them counts as cleared.
            info.clear_state = 1 + stage % 5;
            game.setStageClearInfo(stage, info, {});
        }
        game.updateLastCompletedManga(5);
    });
    runFrames(2);
    ASSERT_TRUE(takePicture("map_mid_campaign.png"));
    EXPECT_GT(expectStarsAsTheStatesSay(), 0) << "the map opens at the newest cards, cleared ones among them";
    const std::vector<Course*> shown = cards();
    ASSERT_FALSE(shown.empty());
    // The last card must be locked, both in its state here and by the lock drawn in the picture
    // below.
    EXPECT_EQ(shown.back()->getCourseState(), CourseState::Locked);
    engine::Vec2 lock;
    ASSERT_TRUE(lockPoint(shown.back(), lock));
    EXPECT_EQ(shownAt(lock), kLock);
}

}  // namespace
