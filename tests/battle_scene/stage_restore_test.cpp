// The restore point: written at every wave start, and the stage resumed from it after the process was
// killed, as the start screen offers. A record that does not fit the room is mended, not applied blindly.

#include <gtest/gtest.h>

#include <cstdio>

#include "battle/student.h"
#include "battle/teacher.h"
#include "battle_scene/stage_fixture.h"
#include "data/game_control.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findFirstOfType;

// Fetched anew on each call, so no test holds a pointer across `app->restart()`.
GameControl* control() {
    return GameControl::getInstance();
}

// Fields are filled by position: `hp` comes before `level` and both are ints, so swapping them
// compiles silently. `x` and `y` are seat cells, not pixels.
RestoreInfo::StudentState entry(const std::string& name, int hp, int level, float x, float y) {
    return RestoreInfo::StudentState{name, hp, level, x, y};
}

// Two waves: a runner that gets through (3 cost, 1 life), then one that takes its time.
TestRoom twoWaves() {
    TestRoom stage;
    stage.cost = 100;
    stage.guests = {{"umehara", 3, 3}};
    stage.waves = {{{"quick", 0.f}}, {{"late", 1000.f}}};
    return stage;
}

// The names must match those used in the waves of `twoWaves()`. The cost of 3 is what later lifts
// the saved cost from 100 to 103.
std::vector<TestKind> twoWaveKinds() {
    TestKind quick = runner("quick");
    quick.cost = 3;
    return {quick, walker("late")};
}

class RestoreTest : public StageTest {
  protected:
    // The saved students are those on the floor, as they are, without the empty seats.
    static void expectStudents(const RestoreInfo& saved,
                               const std::vector<RestoreInfo::StudentState>& wanted) {
        // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
        // still runs on.
        ASSERT_EQ(saved.students.size(), wanted.size());
        // Compared by index, so the order of the saved list counts too: the guest first, then
        // shujinkou, then nakamura.
        for (size_t i = 0; i < wanted.size(); ++i) {
            const RestoreInfo::StudentState& state = saved.students[i];
            EXPECT_EQ(state.name, wanted[i].name) << "entry " << i;
            EXPECT_EQ(state.hp, wanted[i].hp) << wanted[i].name;
            EXPECT_EQ(state.ascension_level, wanted[i].ascension_level) << wanted[i].name;
            EXPECT_FLOAT_EQ(state.x, wanted[i].x) << wanted[i].name;
            EXPECT_FLOAT_EQ(state.y, wanted[i].y) << wanted[i].name;
        }
    }
};

TEST_F(RestoreTest, EveryWaveStartWritesTheRestorePointOfThatMoment) {
    ASSERT_TRUE(playStage(twoWaves(), twoWaveKinds()));
    RestoreInfo saved = control()->loadRestoreInfo();
    EXPECT_EQ(saved.course_id, "5時間目");
    EXPECT_EQ(saved.wave_number, 0);
    EXPECT_EQ(saved.current_cost, 100);
    EXPECT_EQ(saved.nakamura_hp, 10);
    EXPECT_FALSE(saved.continue_used);
    EXPECT_FALSE(saved.shujinkou_fainted);
    EXPECT_FALSE(saved.student_fainted);
    EXPECT_FLOAT_EQ(saved.cost_multiplier, 1.f);
    expectStudents(saved, {entry("umehara", 180, 0, 3.f, 3.f), entry("shujinkou", 150, 0, 1.f, 0.f),
                           entry("nakamura", 10, 0, 0.f, 0.f)});

    // Both changes come while the first wave is still running, so the second record must differ
    // from the first: umehara at 180 - 30 = 150, shujinkou at 0.
    studentNamed("umehara")->addDamage(30);
    faint(studentNamed("shujinkou"));
    ASSERT_TRUE(runUntilZombiesGone());
    // `saved` is a copy of the first record and has to be loaded again to see the second.
    saved = control()->loadRestoreInfo();
    EXPECT_EQ(saved.wave_number, 1);
    EXPECT_EQ(saved.current_cost, 103);
    // The runner that got through took one life, 10 to 9, and nakamura's own entry below must show
    // the same number.
    EXPECT_EQ(saved.nakamura_hp, 9);
    EXPECT_TRUE(saved.shujinkou_fainted);
    EXPECT_FALSE(saved.student_fainted);
    expectStudents(saved, {entry("umehara", 150, 0, 3.f, 3.f), entry("shujinkou", 0, 0, 1.f, 0.f),
                           entry("nakamura", 9, 0, 0.f, 0.f)});
    // One save for each of the two wave starts; the damage and the faint in between write none.
    EXPECT_EQ(app->countLogged("GameControl: Restore info saved."), 2u);
}

std::string restoredLine(const char* name, int hp, int maxHP) {
    char line[128];
    // Casting before the division keeps the ratio from being cut to 0: 150 of 180 prints as
    // 0.833333. The trailing space belongs to the logged line.
    std::snprintf(line, sizeof line, "Student: %s, current hp ratio: %f, SET hp: %i ", name,
                  static_cast<float>(hp) / static_cast<float>(maxHP), hp);
    return line;
}

TEST_F(RestoreTest, AKilledStageResumesAtItsWaveWithItsFlagsAndNoStaminaCharged) {
    ASSERT_TRUE(playStage(twoWaves(), twoWaveKinds()));
    studentNamed("umehara")->addDamage(30);
    faint(studentNamed("shujinkou"));
    ASSERT_TRUE(runUntilZombiesGone());
    ASSERT_EQ(control()->loadRestoreInfo().wave_number, 1);
    // Read before the restart, as the baseline for showing that resuming costs nothing.
    const int stamina = control()->getCurrentStamina();

    // The process dies; a new one reads the save file as the start screen does.
    app->clearLog();
    // The log was emptied first, so the lines checked below, and the count of zero charges at the
    // end, concern the resumed run alone.
    ASSERT_TRUE(app->restart());
    const RestoreInfo saved = control()->loadRestoreInfo();
    ASSERT_EQ(saved.wave_number, 1);
    ASSERT_TRUE(enterStage(saved.course_id, saved));

    EXPECT_EQ(game()->getCourseName(), "5時間目");
    EXPECT_TRUE(game()->isStarted()) << "no intro";
    EXPECT_EQ(game()->getCurrentWave(), 1);
    EXPECT_EQ(lives(), 9);
    EXPECT_EQ(cost(), 103);
    // The flag comes from the record, not from his health: he is back on his seat with 10 HP and
    // still counts as having fainted.
    EXPECT_TRUE(game()->didProtagonistFaint());
    EXPECT_FALSE(game()->wasContinueUsed());
    EXPECT_FALSE(game()->didStudentFaint());
    // The goals read the flags the other way round: a flag that is set shows as "Failed", a clear
    // one as "Active".
    EXPECT_TRUE(
        loggedInOrder({"Restoring from wave: 1", "Stage Restored", "- No continues used so far? Active",
                       "- No students fained so far? Active", "- Shujinkou didn't faint so far? Failed",
                       restoredLine("umehara", 150, 180)}));
    EXPECT_EQ(studentNamed("umehara")->getHP(), 150);
    EXPECT_EQ(studentNamed("shujinkou")->getHP(), 10) << "he fell in the wave before: at least 10 HP";
    // 76 is 0.3 of 255, rounded down: the bodies are already faded without the intro having run.
    EXPECT_EQ(findFirstOfType<Teacher>(game())->getOpacity(), 76);
    EXPECT_EQ(studentNamed("umehara")->getPhysicalSprite()->getOpacity(), 76);
    EXPECT_TRUE(studentNamed("umehara")->getAstralSprite()->isVisible());

    // Leaves time for a late charge to show up before the stamina is compared.
    runSeconds(2);
    EXPECT_EQ(control()->getCurrentStamina(), stamina);
    EXPECT_EQ(app->countLogged("++++++++++ 3 STAMINA CHARGED ++++++++++"), 0u);
}

// The record is written by hand instead of being saved by a played stage, so it can hold entries
// that do not fit the room.
TEST_F(RestoreTest, RestoreEntriesOffTheGridOrForAnotherStudentsSeatAreSkippedAndLevelsClamped) {
    TestRoom stage;
    stage.waves = {{{"late", 1000.f}}};
    writeStage(stage, {walker("late")});
    RestoreInfo record;
    record.course_id = stage.id;
    record.wave_number = 0;
    record.current_cost = 42;
    record.nakamura_hp = 6;
    record.continue_used = true;
    record.student_fainted = true;
    // One entry for each case: a column off the grid, a seat that belongs to shujinkou, a level
    // above the highest, and health below the minimum of 10.
    record.students = {entry("umehara", 100, 0, 7.f, 2.f), entry("tennis", 80, 0, 1.f, 0.f),
                       entry("cute", 50, 9, 2.f, 2.f), entry("shujinkou", 3, 0, 1.f, 0.f)};
    ASSERT_TRUE(startStage(stage.id, record));

    EXPECT_TRUE(logged("Game: restore entry 'umehara' at (7.000000, 2.000000) is off the seats; skipped"));
    EXPECT_TRUE(
        logged("Game: restore entry 'tennis' at (1.000000, 0.000000): the seat holds 'shujinkou'; skipped"));
    EXPECT_EQ(studentNamed("umehara"), nullptr);
    EXPECT_EQ(studentNamed("tennis"), nullptr);
    // The rejected tennis entry comes before his own in the list and still does not cost him the
    // seat.
    EXPECT_EQ(studentOnSeat(1, 0)->getName(), "shujinkou");
    EXPECT_EQ(studentOnSeat(1, 0)->getHP(), 10);
    Student* cute = studentOnSeat(2, 2);
    ASSERT_EQ(cute->getName(), "cute");
    // Levels count from 0, so the highest is one below `getMaxLevel()`; the recorded 9 is lowered
    // to it while the health of 50 is kept.
    EXPECT_EQ(cute->getLevel(), cute->getMaxLevel() - 1);
    EXPECT_EQ(cute->getHP(), 50);
    EXPECT_EQ(lives(), 6);
    // The record has no entry for her, so the 6 can only come from `nakamura_hp`.
    EXPECT_EQ(studentNamed("nakamura")->getHP(), 6) << "the representative's health is the lives";
    EXPECT_EQ(cost(), 42);
    EXPECT_TRUE(loggedInOrder({"- No continues used so far? Failed", "- No students fained so far? Failed",
                               "- Shujinkou didn't faint so far? Active"}));
}

}  // namespace
}  // namespace velmora_test
