// The end of a stage: the last wave beaten, the outro, the clear screen fading in and the rewards screen.
// The clear and what it pays are saved before the restore point goes, so a process killed during the
// fade keeps both; a stage with nothing to fight is never counted as cleared.

#include <gtest/gtest.h>

#include <cstdio>

#include "battle_scene/stage_fixture.h"
#include "data/game_control.h"
#include "progression/reward.h"
#include "progression/select_course.h"
#include "services/engine/scene/scene.h"
#include "services/engine/ui/layout.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findFirstOfType;

GameControl* control() {
    return GameControl::getInstance();
}

// One wave with a single zombie due at 0 s; its name must match the one given to runner() beside
// it.
TestRoom oneWave() {
    TestRoom stage;
    stage.waves = {{{"quick", 0.f}}};
    return stage;
}

TEST_F(StageTest, TheLastWaveBeatenLightensTheRoomThenFadesToTheRewardsScreen) {
    ASSERT_TRUE(playStage(oneWave(), {runner("quick")}));
    ASSERT_TRUE(runUntilZombiesGone());
    EXPECT_TRUE(game()->isFinished());
    EXPECT_TRUE(loggedInOrder({"No Zombies remaining from wave 0.", "Room is lightened."}));

    // 1.9 s and then 0.2 s more bracket the end of the outro: no fade just before it, a fade at
    // 2.1 s.
    runSeconds(1.9);
    EXPECT_EQ(clearFade(game()), nullptr) << "the outro takes 2 s";
    EXPECT_FALSE(logged("Game Cleared"));
    runSeconds(0.2);
    engine::Layout* fade = clearFade(game());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getContentSize(), engine::Size(640, 1136));
    EXPECT_TRUE(loggedInOrder({"Game Cleared", "- Nakamura full hp? Failed", "- No continues used? Completed",
                               "- No students fained? Completed", "- Shujinkou didn't faint? Completed"}));
    // A rise is checked rather than a value, since the opacity at a given moment depends on the
    // frames run.
    const uint8_t early = fade->getOpacity();
    runSeconds(1);
    EXPECT_GT(fade->getOpacity(), early);
    EXPECT_EQ(findFirstOfType<Reward>(app->runningScene()), nullptr);

    ASSERT_TRUE(
        app->runUntil([this] { return findFirstOfType<Reward>(app->runningScene()) != nullptr; }, 2.0));
    EXPECT_EQ(game(), nullptr);
    // The state comes out one above the number of conditions logged as completed: three here give
    // 4, while the clear with a continue below has two and gives 3. An uncleared stage reads 0.
    EXPECT_EQ(control()->getStageClearInfo("5時間目").clear_state, 4) << "every condition but full lives";
    EXPECT_EQ(control()->loadRestoreInfo().wave_number, -1);
}

TEST_F(StageTest, AProcessKilledDuringTheClearFadeKeepsTheClearAndItsRewards) {
    ASSERT_TRUE(playStage(oneWave(), {runner("quick")}));
    // Taken once the stage is running, so the gain found after the restart comes from playing this
    // stage.
    const int experience = control()->getTotalExperience();
    ASSERT_TRUE(runUntilZombiesGone());
    runSeconds(3);  // the outro, then half the fade
    ASSERT_NE(clearFade(game()), nullptr);

    // The restart drops everything held in memory, so the checks that follow read what had been
    // saved by then.
    ASSERT_TRUE(app->restart());
    EXPECT_EQ(control()->getStageClearInfo("5時間目").clear_state, 4);
    EXPECT_EQ(control()->getLastCompletedStage(), 5);
    EXPECT_GT(control()->getTotalExperience(), experience);
    EXPECT_EQ(control()->loadRestoreInfo().wave_number, -1) << "nothing left to resume";
}

TEST_F(StageTest, AContinuePaidBeforeTheInterruptionStillCountsAgainstAPerfectClear) {
    writeStage(oneWave(), {runner("quick")});
    RestoreInfo record;
    record.course_id = "5時間目";
    record.wave_number = 0;
    record.nakamura_hp = 10;
    record.current_cost = 100;
    // The record resumes wave 0, the stage's single wave, so the log below differs from the first
    // test's in the condition this flag decides.
    record.continue_used = true;
    ASSERT_TRUE(startStage(record.course_id, record));

    ASSERT_TRUE(runUntilZombiesGone());
    runSeconds(2.1);
    EXPECT_TRUE(loggedInOrder({"Game Cleared", "- Nakamura full hp? Failed", "- No continues used? Failed",
                               "- No students fained? Completed", "- Shujinkou didn't faint? Completed"}));
    EXPECT_EQ(control()->getStageClearInfo("5時間目").clear_state, 3);
}

// A row for each way a stage can have no wave to play: its room has none, the rules lack the room,
// or the restored wave lies past the last. Waves count from 0, so of two waves the last is 1 and a
// restore at 2 finds nothing.
struct NothingToFightCase {
    const char* name;
    const char* course;
    int writtenWaves;  // of the one room written, "5時間目"
    int restoreWave;   // -1: a fresh start
    int courseWaves;   // of the course entered
};

class NothingToFightTest : public StageTest, public ::testing::WithParamInterface<NothingToFightCase> {};

TEST_P(NothingToFightTest, AStageWithoutAWaveToPlayLeavesForTheStageMapUnclearedAndUnpaid) {
    const NothingToFightCase& c = GetParam();
    TestRoom stage;
    // The zombies are due after 1000 s, so none can arrive during the few seconds this test runs.
    stage.waves.assign(static_cast<size_t>(c.writtenWaves), {{"late", 1000.f}});
    writeStage(stage, {walker("late")});
    ASSERT_TRUE(app->launch());
    RestoreInfo record;
    if (c.restoreWave >= 0) {
        record.course_id = c.course;
        record.wave_number = c.restoreWave;
        record.nakamura_hp = 10;
        // Saved as well as passed to enterStage, so the last check can show that leaving the stage
        // also removed the stored point.
        control()->saveRestoreInfo(record);
    }
    control()->addGloveDurability(2);
    const int stamina = control()->getCurrentStamina();
    const int experience = control()->getTotalExperience();
    const int gold = control()->getCurrentGold();

    // The result is not checked, as the battle is expected to give way to the stage map.
    enterStage(c.course, record);
    ASSERT_TRUE(app->runUntil([this] { return logged("Select course scene entered."); }, 3.0));
    runFrames(1);
    EXPECT_EQ(game(), nullptr);
    EXPECT_NE(velmora_testing::findFirstOfType<SelectCourse>(app->runningScene()), nullptr);
    char line[160];
    // Rebuilds the exact log line: a fresh start asks for wave 0, so the unknown room reads no
    // wave 0 and has 0, and the restored one reads no wave 2 and has 2.
    std::snprintf(line, sizeof line,
                  "Game: room '%s' has no wave %i to play (it has %i); leaving to the stage map", c.course,
                  c.restoreWave < 0 ? 0 : c.restoreWave, c.courseWaves);
    EXPECT_TRUE(logged(line));
    EXPECT_FALSE(logged("Game Cleared"));
    EXPECT_EQ(control()->getStageClearInfo(c.course).clear_state, 0);
    EXPECT_EQ(control()->getLastCompletedStage(), 0);
    EXPECT_EQ(control()->getTotalExperience(), experience);
    EXPECT_EQ(control()->getCurrentGold(), gold);
    EXPECT_EQ(control()->getCurrentStamina(), stamina);
    EXPECT_EQ(control()->getGloveDurability(), 2)
        << "no glove charge is spent on a stage that cannot be played";
    EXPECT_EQ(control()->loadRestoreInfo().wave_number, -1) << "a restore point past the last wave is no use";
}

INSTANTIATE_TEST_SUITE_P(Stage, NothingToFightTest,
                         ::testing::Values(NothingToFightCase{"room_without_waves", "5時間目", 0, -1, 0},
                                           NothingToFightCase{"room_not_in_the_rules", "99時間目", 1, -1, 0},
                                           NothingToFightCase{"restore_wave_past_the_last", "5時間目", 2, 2,
                                                              2}),
                         caseName<NothingToFightCase>);

}  // namespace
}  // namespace velmora_test
