// The toolbar's pause and speed buttons as a player uses them, and what is left of them once the stage
// has ended.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/game_speed.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_scene/stage_fixture.h"
#include "battle_ui/pause_box.h"
#include "data/game_control.h"
#include "progression/select_course.h"
#include "services/audio_manager.h"
#include "services/engine/core/director.h"
#include "services/engine/storage/user_default.h"
#include "support/case_name.h"
#include "support/running_scene.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::isShown;

// The one spawn is set for time 1000, far beyond the few seconds a test here runs. The battle
// stays open with no zombie on the floor, so nothing but the buttons can change the speed or the
// pause.
TestRoom longStage() {
    TestRoom stage;
    stage.waves = {{{"late", 1000.f}}};
    return stage;
}

engine::Director* director() {
    return engine::Director::getInstance();
}

// The box is checked to be hidden before the first tap, so that finding it shown afterwards can be
// put down to the pause button.
TEST_F(StageTest, ThePauseButtonHoldsTheBattleUnderThePauseBoxAndItsContinueGoesOn) {
    ASSERT_TRUE(playStage(longStage(), {walker("late")}));
    ASSERT_FALSE(isShown(game()->getPauseBox()));

    tap(pauseButtonPoint());
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(logged("Pausing game..."));
    EXPECT_TRUE(logged("Showing pause box..."));
    EXPECT_TRUE(isShown(game()->getPauseBox()));
    EXPECT_FALSE(game()->getPauseBox()->isDefeated());
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE_PAUSED);
    // Exact float equality is meant here: a held clock must not move by even one frame's step. The
    // same value is the base for the check after the continue.
    const float heldAt = game()->getGameTime();
    runSeconds(1);
    EXPECT_EQ(game()->getGameTime(), heldAt) << "no game time passes while paused";

    ASSERT_TRUE(tapText(localised("pause_menu_continue")));
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(logged("Resuming game..."));
    EXPECT_FALSE(isShown(game()->getPauseBox()));
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE);
    runSeconds(1);
    // The second just run should add about 1.0 to the clock, and the bound of 0.9 leaves room for
    // a frame or so lost around the resume.
    EXPECT_GT(game()->getGameTime(), heldAt + 0.9f);
}

TEST_F(StageTest, TheStageMapChoiceLeavesTheStageAndForgetsItsRestorePoint) {
    ASSERT_TRUE(playStage(longStage(), {walker("late")},
                          [] { engine::UserDefault::getInstance()->setBoolForKey("started", true); }));
    // The game is sped up first, as the later check for a time scale of 1 would pass without
    // proving anything if the speed had never changed.
    tap(speedButtonPoint());
    // A restore point for wave 0 has to exist at this stage, otherwise the -1 read at the end
    // would not show that leaving erased it.
    ASSERT_EQ(GameControl::getInstance()->loadRestoreInfo().wave_number, 0);

    tap(pauseButtonPoint());
    ASSERT_TRUE(tapText(localised("pause_menu_course_select")));
    ASSERT_TRUE(tapText(localised("confirmation_box_confirm")));
    // The change of scene is not finished when the tap returns, so the running scene is polled for
    // up to 2 seconds until it holds the stage map.
    ASSERT_TRUE(app->runUntil(
        [this] { return velmora_testing::findFirstOfType<SelectCourse>(app->runningScene()) != nullptr; },
        2.0))
        << "the stage map";
    EXPECT_EQ(game(), nullptr);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FLOAT_EQ(director()->getTimeScale(), 1.f);
    EXPECT_EQ(GameControl::getInstance()->loadRestoreInfo().wave_number, -1);
    // Both lists are static and outlive the battle scene. An entry left in them would still be
    // there for the next battle.
    EXPECT_TRUE(Student::students.empty());
    EXPECT_TRUE(Zonbie::zonbies.empty());
}

// One run of the speed button, with the acceleration unlocked or not. The steps are listed in tap
// order, starting from the normal speed.
struct SpeedCase {
    const char* name;
    bool acceleration;
    // After each tap on the speed button: the speed and how many times faster than normal the game runs.
    std::vector<std::pair<GameSpeed, float>> steps;
};

class SpeedButtonTest : public StageTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedButtonTest, EachTapGoesToTheNextStepAndTheGameTimeRunsThatMuchFaster) {
    const SpeedCase& c = GetParam();
    ASSERT_TRUE(playStage(longStage(), {walker("late")}, [&c] {
        if (c.acceleration) GameControl::getInstance()->unlockAcceleration();
    }));
    EXPECT_EQ(game()->getSpeed(), GameSpeed::Normal);

    // Each step is measured from its own starting time, so an error in one does not carry into the
    // next. At scale 3, six frames must add eighteen frames' worth of game time.
    for (size_t i = 0; i < c.steps.size(); ++i) {
        tap(speedButtonPoint());
        const auto [speed, scale] = c.steps[i];
        EXPECT_EQ(game()->getSpeed(), speed) << "after tap " << i + 1;
        EXPECT_FLOAT_EQ(director()->getTimeScale(), scale);
        const float before = game()->getGameTime();
        runFrames(6);
        EXPECT_NEAR(game()->getGameTime() - before, 6 * kFrame * scale, 1e-4f) << "after tap " << i + 1;
    }
}

// Both lists end by repeating Fast, which shows that the cycle wraps round after Normal instead of
// stopping there.
INSTANTIATE_TEST_SUITE_P(
    Stage, SpeedButtonTest,
    ::testing::Values(SpeedCase{"without_acceleration",
                                false,
                                {{GameSpeed::Fast, 2.f}, {GameSpeed::Normal, 1.f}, {GameSpeed::Fast, 2.f}}},
                      SpeedCase{"with_acceleration",
                                true,
                                {{GameSpeed::Fast, 2.f},
                                 {GameSpeed::Faster, 3.f},
                                 {GameSpeed::Normal, 1.f},
                                 {GameSpeed::Fast, 2.f}}}),
    caseName<SpeedCase>);

// The wave's only zombie spawns at once, so the stage is soon cleared. The speed is raised
// beforehand to make the reset to Normal visible.
TEST_F(StageTest, OnceTheStageIsClearedThePauseAndSpeedButtonsTakeNoTouches) {
    TestRoom stage;
    stage.waves = {{{"quick", 0.f}}};
    ASSERT_TRUE(playStage(stage, {runner("quick")}));
    tap(speedButtonPoint());
    ASSERT_EQ(game()->getSpeed(), GameSpeed::Fast);

    ASSERT_TRUE(runUntilZombiesGone());
    ASSERT_TRUE(game()->isFinished());
    EXPECT_EQ(game()->getSpeed(), GameSpeed::Normal) << "the clear sets the speed back";
    EXPECT_FLOAT_EQ(director()->getTimeScale(), 1.f);
    // With the log emptied here, a "Pausing game..." found below could come only from the taps
    // that follow.
    app->clearLog();
    tap(pauseButtonPoint());
    tap(speedButtonPoint());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FALSE(logged("Pausing game..."));
    EXPECT_FALSE(isShown(game()->getPauseBox()));
    EXPECT_EQ(game()->getSpeed(), GameSpeed::Normal);
}

}  // namespace
}  // namespace velmora_test
