// Entering and leaving the map: the entry steps in order, the level-up tutorial of the first visit, the
// starting-gold gift of a later one, the return to the foreground, the back button, and an open stage
// card tapped through the hub into the battle.

#include <gtest/gtest.h>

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
#include "services/engine/scene/scene.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/text_placeholders.h"
#include "support/test_paths.h"
#include "testing/scene_query.h"

namespace {

class MapEntryTest : public SelectCourseTest {
  protected:
    engine::Button* backButton() const {
        for (engine::Node* child : map()->getChildren()) {
            auto* button = dynamic_cast<engine::Button*>(child);
            if (button && button != map()->getLevelUpButton()) return button;
        }
        return nullptr;
    }
    void TearDown() override {
        platform::Advertising::reset();
        SelectCourseTest::TearDown();
    }
    // The text the tutorial box shows, or "" when none shows.
    std::string tutorialText() const {
        TutorialBox* box = velmora_testing::findFirstOfType<TutorialBox>(app->runningScene());
        if (!box) return "";
        for (engine::Node* node : velmora_testing::findAll(
                 box, [](engine::Node* n) { return velmora_testing::shownText(n) != nullptr; })) {
            return *velmora_testing::shownText(node);
        }
        return "";
    }
    LevelUpBox* levelUpBox() const {
        return velmora_testing::findFirstOfType<LevelUpBox>(app->runningScene());
    }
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
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("started", false));
    platform::Advertising& ads = platform::Advertising::getInstance();
    EXPECT_EQ(ads.getBannerScreen(), 1);
    EXPECT_TRUE(ads.isBannerVisible());
    engine::Layout* bar = control()->getStaminaBar();
    EXPECT_EQ(bar->getParent(), map());

    app->tap(velmora_testing::worldCentre(backButton()));
    EXPECT_TRUE(logged("Go to home screen button pressed."));
    ASSERT_TRUE(app->runUntil([this] { return onTitleScreen(); }, 2.0));
    EXPECT_TRUE(logged("Exit select course scene"));
    EXPECT_FALSE(ads.isBannerLoaded());
    EXPECT_EQ(bar->getParent(), nullptr);

    app->clearLog();
    app->enterBackground();
    app->enterForeground();
    runFrames(2);
    EXPECT_FALSE(logged("App now active, updating stamina...")) << "the map no longer listens";
}

TEST_F(MapEntryTest, ReturningToTheForegroundCreditsTheStaminaEarnedMeanwhile) {
    writeRooms(3);
    writeMangas({});
    openMap([](GameControl& game) { game.addStamina(-game.getCurrentStamina(), false); });
    const double period = control()->getSecondsPerStamina();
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
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("exp_tutorial_shown", false));
    EXPECT_EQ(tutorialText(), text("tutorial_level_up_0"));

    app->tap(engine::Vec2(320.f, 900.f));
    EXPECT_EQ(tutorialText(), text("tutorial_level_up_1"));
    EXPECT_GT(map()->getLevelUpButton()->getLocalZOrder(), SelectCourse::kBoxZOrder) << "above the overlay";
    EXPECT_EQ(levelUpBox(), nullptr);

    app->tap(velmora_testing::worldCentre(map()->getLevelUpButton()));
    ASSERT_NE(levelUpBox(), nullptr);
    EXPECT_EQ(levelUpBox()->getLocalZOrder(), SelectCourse::kBoxZOrder);
    EXPECT_EQ(map()->getLevelUpButton()->getLocalZOrder(), SelectCourse::kBarButtonZOrder);
    EXPECT_EQ(tutorialText(), text("tutorial_level_up_2"));

    levelUpBox()->closeBox();
    runFrames(1);
    EXPECT_EQ(tutorialText(), "") << "the last instruction goes with the box";
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("give_starting_gold", false))
        << "the gift waits for a later visit";
}

TEST_F(MapEntryTest, ALaterVisitPastStageOneGivesTheStartingGoldOnce) {
    withStartingGoldDue(2);
    const int gold = control()->getStartingGold();
    EXPECT_TRUE(logged("Giving starting gold..."));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(
        boxShows(boxes()[0], fillPlaceholders(text("starting_gold_message"), {std::to_string(gold)})));
    ASSERT_TRUE(tapText(text("starting_gold_button")));
    EXPECT_TRUE(logged("Showing purchases window"));
    ASSERT_TRUE(app->runUntil([this] { return onTitleScreen(); }, 2.0));

    app->clearLog();
    const int after = control()->getCurrentGold();
    goToStageMap();
    ASSERT_TRUE(app->runUntil([this] { return map() != nullptr && map()->isRunning(); }, 2.0));
    EXPECT_FALSE(logged("Giving starting gold..."));
    EXPECT_EQ(control()->getCurrentGold(), after);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MapEntryTest, NoStartingGoldBeforeStageTwo) {
    withStartingGoldDue(1);
    EXPECT_FALSE(logged("Giving starting gold..."));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MapEntryTest, AnOpenStageCardLeadsThroughTheHubIntoTheBattle) {
    openMap();  // the campaign's own rooms and chapters
    Course* stage = card(CourseType::StageCourse, 1);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->getCourseState(), CourseState::Unlocked);
    tapCard(stage);
    EXPECT_TRUE(logged("LoadingScene::createLoadingScene('','','1時間目')"));
    ASSERT_TRUE(app->runUntil(
        [this] { return velmora_testing::findFirstOfType<Game>(app->runningScene()) != nullptr; }, 3.0));
    EXPECT_EQ(app->countLogged("LoadingScene::createLoadingScene('','','1時間目')"), 1u);
}

TEST_F(MapEntryTest, AnOpenChapterStartsWithoutAStaminaCheck) {
    openMap([](GameControl& game) { game.addStamina(-game.getCurrentStamina(), false); });
    tapCard(card(CourseType::MangaCourse, 0));
    EXPECT_FALSE(logged("Not enough stamina remaining"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(logged("LoadingScene::createLoadingScene('Intro','','1時間目')"));
}

TEST_F(MapEntryTest, ScreenshotsOfANewPlayerAndAMidCampaignSave) {
    const char* folder = std::getenv("VELMORA_MAP_SHOTS");
    const std::string shots = folder ? folder : writable.path();
    openMap();
    EXPECT_TRUE(app->saveScreenshot(shots + "/map_new_player.png"));
    app->restart();
    engine::UserDefault::getInstance()->setBoolForKey("exp_tutorial_shown", true);
    for (int stage = 1; stage <= 6; ++stage) {
        StageClearInfo info;
        info.course_id = std::to_string(stage) + "時間目";
        info.clear_state = 1 + stage % 5;
        control()->setStageClearInfo(stage, info, {});
    }
    control()->updateLastCompletedManga(5);
    goToStageMap();
    ASSERT_TRUE(app->runUntil([this] { return map() != nullptr && map()->isRunning(); }, 2.0));
    runFrames(2);
    EXPECT_TRUE(app->saveScreenshot(shots + "/map_mid_campaign.png"));
}

}  // namespace
