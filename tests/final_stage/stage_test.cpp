// The stage as a whole: what it shows when it opens and what its entry charges, its intro, pause,
// restart and the way back to the map, and the road into it from the stage map's final card.

#include <gtest/gtest.h>

#include <cstdio>

#include "battle_ui/pause_box.h"
#include "battle_ui/toolbar.h"
#include "data/game_control.h"
#include "final_stage/final_stage_fixture.h"
#include "final_stage/final_students_bar.h"
#include "progression/course.h"
#include "progression/select_course.h"
#include "progression/stage_map_route.h"
#include "services/audio_manager.h"
#include "services/confirmation_box.h"
#include "services/engine/core/director.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/layout.h"
#include "services/engine/ui/list_view.h"
#include "story/manga.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAllOfType;
using velmora_testing::findFirstOfType;
using velmora_testing::isShown;

const engine::Vec2 kPauseButton(75.f, 45.f);

engine::Director* director() {
    return engine::Director::getInstance();
}

// Builds a counter's text as the stage shows it, a fullwidth colon and then the number, so it can
// be looked up among the shown texts.
std::string count(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "\uFF1A%d", value);
    return text;
}

// The boss's bar: the 90 x 20 panel over him, its red line drawn last.
engine::DrawNode* bossLine(engine::Node* stage) {
    // The panel is recognised by its exact size, and the first one found decides. Null means that
    // no such panel exists or that it holds no drawing.
    for (engine::Layout* panel : findAllOfType<engine::Layout>(stage)) {
        if (panel->getContentSize() != engine::Size(90.f, 20.f)) continue;
        std::vector<engine::DrawNode*> lines = findAllOfType<engine::DrawNode>(panel);
        return lines.empty() ? nullptr : lines.back();
    }
    return nullptr;
}

TEST_F(FinalStageTest, TheStageOpensOnItsIntroWithTheClassWaitingAndChargesItsStamina) {
    // Filled in by the lambda, which launchIntoStage calls after the launch and before the stage
    // opens, so it holds the stamina from before the charge.
    int staminaBefore = 0;
    beforeEntering = [&staminaBefore](GameControl& control) {
        // The call adds, so passing the difference sets the amount to 7 whatever the player had:
        // with 3 held it adds 4.
        control.addExoticMatter(7 - control.getCurrentExoticMatter());
        staminaBefore = control.getCurrentStamina();
        // The classroom's fastest speed must not carry over: the music clock ignores the time scale.
        engine::Director::getInstance()->setTimeScale(3.f);
    };
    ASSERT_TRUE(launchIntoStage());
    FinalStage* opened = stage();
    EXPECT_EQ(director()->getTimeScale(), 1.f);
    EXPECT_TRUE(app->loggedInOrder({"Final stage started, stamina spent.",
                                    "++++++++++ 10 STAMINA CHARGED ++++++++++", "Game Flow Started."}));
    EXPECT_EQ(GameControl::getInstance()->getCurrentStamina(), staminaBefore - 10);

    EXPECT_EQ(opened->getCost(), 200);
    EXPECT_EQ(opened->getCostRate(), 5);
    EXPECT_EQ(opened->getExoticMatter(), 7);
    EXPECT_NE(velmora_testing::findShownText(opened, count(200)), nullptr);
    EXPECT_NE(velmora_testing::findShownText(opened, count(7)), nullptr);
    EXPECT_EQ(opened->getMannequinInterval(), 7.f);
    EXPECT_EQ(opened->getTentacleInterval(), 12.f);

    // The bar's students wait off the field; the healer and the representative stand.
    for (const FinalStage::StudentBody& body : FinalStage::studentBodies()) {
        FinalStageUnit* unit = ally(body.key);
        ASSERT_NE(unit, nullptr) << body.key;
        EXPECT_FALSE(unit->isVisible()) << body.key;
        // The drawing order is 1136 minus the height at which the student stands: a y of 586 gives
        // 550, a y of 461 gives 675, so a smaller y gets the higher order.
        EXPECT_EQ(unit->getLocalZOrder(), static_cast<int>(1136.f - body.position.y)) << body.key;
    }
    EXPECT_EQ(ally("shujinkou")->getPosition(), engine::Vec2(290.f, 586.f)) << "200 points left of his place";
    EXPECT_EQ(ally("hara")->getPosition(), engine::Vec2(540.f, 461.f));
    EXPECT_TRUE(ally("hara")->isVisible());
    EXPECT_EQ(ally("nakamura")->getPosition(), engine::Vec2(590.f, 711.f));
    EXPECT_TRUE(ally("nakamura")->isVisible());
    EXPECT_EQ(teacher()->getName(), "funatsu");
    EXPECT_EQ(teacher()->getPosition(), engine::Vec2(90.f, 601.f));
    ASSERT_NE(bossLine(opened), nullptr);
    // The full line is 80 points long; the check at the end of the test sets a quarter of his HP
    // and expects 80 x 0.25 = 20.
    EXPECT_NEAR(velmora_testing::drawnLineLength(bossLine(opened)), 80.f, 0.5f);

    // The intro takes every touch: no pause during it.
    tap(kPauseButton);
    EXPECT_FALSE(director()->isPaused());
    // Together with the frames of the tap this stays just under the intro's two seconds, and the
    // half second allowed next reaches past them. The two checks hold the intro's length from both
    // sides.
    runSeconds(1.8);
    EXPECT_FALSE(opened->isFlowRunning());
    ASSERT_TRUE(runUntil([opened] { return opened->isFlowRunning(); }, 0.5));
    runFrames(1);
    EXPECT_TRUE(logged("Game Flow -> Starting bg music."));
    tap(kPauseButton);
    EXPECT_TRUE(director()->isPaused()) << "once the intro has gone";
    ASSERT_TRUE(tapText("pause_menu_continue"));

    setTeacherHP(0.25f);
    EXPECT_NEAR(velmora_testing::drawnLineLength(bossLine(opened)), 20.f, 0.5f) << "his bar follows his HP";
}

// Compares the two ways into a stage: the entry through the hub takes stamina and a glove charge,
// the restart takes stamina alone and keeps the cost multiplier.
TEST_F(FinalStageTest, ARestartMakesAFreshStageThatChargesItsStaminaAgainButNoGloveCharge) {
    int staminaBefore = 0;
    beforeEntering = [&staminaBefore](GameControl& control) {
        engine::UserDefault::getInstance()->setBoolForKey("started", true);
        // Two charges, so that one is left after the entry and a second use by the restart would
        // show as 0.
        control.addGloveDurability(2);
        staminaBefore = control.getCurrentStamina();
    };
    ASSERT_TRUE(startFlow());
    GameControl* control = GameControl::getInstance();
    ASSERT_EQ(control->getGloveDurability(), 1) << "the way in through the hub used a charge";
    const float multiplier = FinalStageUnit::cost_multiplier;
    // Shows that the multiplier is lowered to begin with; at 1 the comparison after the restart
    // would prove nothing.
    ASSERT_LT(multiplier, 1.f);
    // Kept to tell the new stage from the old by address. The restart replaces this stage, so the
    // pointer must not be followed afterwards.
    FinalStage* first = stage();
    ASSERT_TRUE(reachState(3));

    tap(kPauseButton);
    ASSERT_TRUE(tapText("pause_menu_restart"));
    ASSERT_TRUE(tapText("confirmation_box_confirm"));
    // stage() may be null while the scenes change, hence the null check before the comparison.
    ASSERT_TRUE(runUntil([this, first] { return stage() && stage() != first; }, 1.0));
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(stage()->getFlowState(), 0) << "from the start";
    EXPECT_EQ(stage()->getCost(), 200);
    EXPECT_EQ(app->countLogged("++++++++++ 10 STAMINA CHARGED ++++++++++"), 2u);
    // Ten for the entry and ten for the restart.
    EXPECT_EQ(control->getCurrentStamina(), staminaBefore - 20);
    EXPECT_EQ(control->getGloveDurability(), 1);
    EXPECT_FLOAT_EQ(FinalStageUnit::cost_multiplier, multiplier);
    // The intro's two seconds and the flame's mark at 0.5 s make about 2.5 s, which leaves a
    // second to spare. The position read below is then just past 0.5, where a track that had
    // played on would be further along.
    ASSERT_TRUE(runUntil([this] { return stage()->getFlowState() == 2; }, 3.5));
    EXPECT_EQ(app->countLogged("Game Flow -> Starting bg music."), 2u);
    EXPECT_LT(musicPosition(), 1.f) << "the music starts again too";
}

// The refusal must leave the paused stage as it was: no new stage, the director still paused, and
// the menu back once the notice is closed.
TEST_F(FinalStageTest, ARestartWithoutStaminaSaysSoAndBringsThePauseMenuBack) {
    beforeEntering = [](GameControl&) { engine::UserDefault::getInstance()->setBoolForKey("started", true); };
    ASSERT_TRUE(startFlow());
    GameControl* control = GameControl::getInstance();
    // Done after startFlow because the entry itself charges 10; adding the negative of what is
    // left brings it to 0.
    control->addStamina(-control->getCurrentStamina(), false);
    FinalStage* paused = stage();
    tap(kPauseButton);
    ASSERT_TRUE(tapText("pause_menu_restart"));
    ASSERT_TRUE(tapText("confirmation_box_confirm"));
    EXPECT_TRUE(logged("No Stamina"));
    std::vector<ConfirmationBox*> boxes = findAllOfType<ConfirmationBox>(paused);
    // One box means that the restart's question has gone and the notice alone is up.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getLocalZOrder(), 2272);
    EXPECT_TRUE(showsText("out_of_time_seeds"));
    // Half a second of frames, time for a scene change to show if the restart had gone ahead after
    // all.
    runFrames(30);
    EXPECT_EQ(stage(), paused);

    // The notice closes with a button of the same text as the question's, so the same key taps it.
    ASSERT_TRUE(tapText("confirmation_box_confirm"));
    runFrames(1);
    EXPECT_TRUE(findAllOfType<ConfirmationBox>(paused).empty());
    EXPECT_TRUE(showsText("pause_menu_restart")) << "the pause menu is back";
    EXPECT_TRUE(director()->isPaused());
}

// The unit lists and the cost multiplier are static and would outlive the stage, so leaving has to
// reset them or the next stage would start with the old ones.
TEST_F(FinalStageTest, TheWayBackToTheMapClearsTheFieldAndStopsTheMusic) {
    beforeEntering = [](GameControl&) { engine::UserDefault::getInstance()->setBoolForKey("started", true); };
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    // Called in right before the pause, with no wait for her to appear, so the stage is left soon
    // after a call was made.
    ASSERT_TRUE(callIn("umehara"));
    tap(kPauseButton);
    ASSERT_TRUE(tapText("pause_menu_course_select"));
    ASSERT_TRUE(tapText("confirmation_box_confirm"));
    ASSERT_TRUE(
        runUntil([this] { return findFirstOfType<SelectCourse>(app->runningScene()) != nullptr; }, 2.0));
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(logged("Final stage exited."));
    EXPECT_TRUE(FinalStageUnit::allies.empty());
    EXPECT_TRUE(FinalStageUnit::enemies.empty());
    EXPECT_EQ(musicPosition(), 0.f);
    EXPECT_FLOAT_EQ(FinalStageUnit::cost_multiplier, 1.f);
}

// A player on the map with every stage open: the final card, its chapter, and the stage after it.
TEST_F(FinalStageTest, TheFinalCardLeadsThroughItsChapterIntoTheStage) {
    // The helpers that launch go straight into the stage, so this test writes the units file and
    // launches by itself, in the same order as launchIntoStage.
    ASSERT_TRUE(writeFinalStageUnits(writable.path(), kinds));
    ASSERT_TRUE(app->launch());
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("started", true);
    settings->setBoolForKey("exp_tutorial_shown", true);
    settings->setBoolForKey("give_starting_gold", false);
    GameControl::getInstance()->devSetStagesUnlocked(true);
    goToStageMap();
    SelectCourse* map = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            // Looked up afresh each frame and left in map for the rest of the test. Being in the
            // scene is not enough; the map must also be running before its cards are used.
            map = findFirstOfType<SelectCourse>(app->runningScene());
            return map && map->isRunning();
        },
        2.0));
    Course* finalCard = nullptr;
    for (Course* card : findAllOfType<Course>(map)) {
        // The number is compared together with the type, so a card of another type that has the
        // same number is not taken.
        if (card->getType() == CourseType::MangaCourse && card->getNumber() == Course::kFinalMangaNumber) {
            finalCard = card;
        }
    }
    ASSERT_NE(finalCard, nullptr);
    // The list scrolled to the card's end, wherever that is, so the card is on the screen.
    auto onScreen = [finalCard] {
        // Measured anew on each call, since the card moves with the list. The limits keep its
        // centre away from the ends of the screen, where the tap could miss it.
        const float y = velmora_testing::worldCentre(finalCard).y;
        return y > 200.f && y < 1000.f;
    };
    map->getListView()->jumpToTop();
    // Gives the list a frame to settle after the jump before the card's position is read.
    runFrames(1);
    if (!onScreen()) {
        map->getListView()->jumpToBottom();
        runFrames(1);
    }
    ASSERT_TRUE(onScreen());
    tap(velmora_testing::worldCentre(finalCard));
    ASSERT_TRUE(runUntil([this] { return findFirstOfType<Manga>(app->runningScene()) != nullptr; }, 1.0));

    // Page by page to the chapter's black last page, which goes on by itself.
    for (int page = 0; page < 40 && !stage(); ++page) {
        // A swipe of 400 points to the left turns one page, and the 0.6 s after it lets the turn
        // finish. The loop ends as soon as the stage is up; 40 pages is a bound so that a chapter
        // that does not end fails the test instead of hanging it.
        app->drag(engine::Vec2(520.f, 600.f), engine::Vec2(120.f, 600.f));
        runSeconds(0.6);
    }
    ASSERT_TRUE(runUntil([this] { return stage() != nullptr; }, 2.0));
    // The order shows one trip through the hub, first the chapter and then the stage, with the
    // stamina spent when the stage starts and not when the card is tapped.
    EXPECT_TRUE(app->loggedInOrder({"LoadingScene::createLoadingScene('Funatsu','','final_stage')",
                                    "LoadingScene: Showing Manga", "LoadingScene: Showing Stage",
                                    "Final stage started, stamina spent."}));
}

}  // namespace
}  // namespace velmora_test
