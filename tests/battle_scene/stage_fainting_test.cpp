// Students fainting in battle. The protagonist's fall freezes the guests and blocks the player's commands
// until the class representative has brought him back; another student's fall costs him health in the
// later rooms. Either shows his damage cut-in, at most once every two seconds.
//
// A fall is brought about as a zombie's blows would: the student takes damage worth all its health.

#include <gtest/gtest.h>

#include <cstdio>

#include "battle/student.h"
#include "battle_scene/stage_fixture.h"
#include "battle_ui/box_type.h"
#include "battle_ui/messages_box.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

// The order matters: the drags below take bar slot 0 and expect umehara to come out of it. None of
// the guests sits on seat (2, 2), which is left free as the target.
const std::vector<TestSeat> kGuests = {{"umehara", 3, 3}, {"tennis", 1, 3}, {"cute", 3, 1}};

TestRoom classroom(const std::string& id, int number) {
    TestRoom stage;
    stage.id = id;
    stage.number = number;
    stage.guests = kGuests;
    stage.waves = {{{"late", 1000.f}}};
    return stage;
}

engine::ShaderProgram* program(const char* name) {
    return engine::ShaderProgramCache::getInstance()->getProgram(name);
}

// Gives null when the sprite has no program state, so a comparison fails with a message instead of
// crashing. The cache hands out shared programs, which is why comparing pointers is enough.
engine::ShaderProgram* programOf(Student* student) {
    engine::ProgramState* state = student->getPhysicalSprite()->getProgramState();
    return state ? state->getProgram() : nullptr;
}

class FaintingTest : public StageTest {
  protected:
    BoxType shownBox() const { return game()->getMessagesBox()->getShownType(); }
    // Takes a point in time, not a duration, so that frame rounding does not add up over several
    // waits. Going from 1.4 to 1.75 after a fall runs only what is left, about 0.35 seconds. The
    // target must still lie ahead.
    void runUntilAppTime(double seconds) { runSeconds(seconds - app->elapsedSeconds()); }
};

TEST_F(FaintingTest, TheProtagonistsFallFreezesTheGuestsUntilTheRepresentativeHasHealedHim) {
    // The sounds are listened to from the setup on, so that those made at the fall and at the
    // healing are both caught.
    ASSERT_TRUE(playStage(classroom("5時間目", 5), {walker("late")}, [this] { listenToSounds(); }));
    runSeconds(3);
    Student* hero = studentNamed("shujinkou");
    Student* nakamura = studentNamed("nakamura");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(nakamura, nullptr);

    faint(hero);
    // All the times below are counted from this moment, so it is read straight after the fall,
    // before any frame runs.
    const double fellAt = app->elapsedSeconds();
    EXPECT_TRUE(loggedInOrder({"Student shujinkou fained.", "Freezing students"}));
    EXPECT_TRUE(heard(SoundEffect::DaisetsuFainted));
    EXPECT_TRUE(game()->isFrozen());
    EXPECT_TRUE(game()->didProtagonistFaint());
    EXPECT_FALSE(game()->didStudentFaint());
    EXPECT_EQ(shownBox(), BoxType::Damage);
    for (const TestSeat& guest : kGuests) EXPECT_TRUE(studentNamed(guest.name)->isFrozen()) << guest.name;

    // The player's commands are refused while the class is frozen.
    const int costBefore = cost();
    dragCharacterToSeat(0, 2, 2);
    EXPECT_EQ(studentOnSeat(2, 2)->getName(), "generic");
    // The unchanged cost shows that the command is refused before anything is paid, not undone
    // afterwards.
    EXPECT_EQ(cost(), costBefore);
    EXPECT_TRUE(logged("No actions can be performed while frozen"));

    // The two looks, at 1.4 and 1.75 seconds, close in on the line due at 1.5 from both sides.
    runUntilAppTime(fellAt + 1.4);
    EXPECT_FALSE(showsText(app->runningScene(), "......"));
    runUntilAppTime(fellAt + 1.75);
    EXPECT_TRUE(showsText(app->runningScene(), "......"))
        << "the representative's worried line comes 1.5 s after the fall";
    EXPECT_EQ(shownBox(), BoxType::Dialogue);

    // The brightening runs from about 1.5 to 3.5 seconds after the fall. At 2.5 the shader must be
    // in use while the healing sound is still to come.
    runUntilAppTime(fellAt + 2.5);
    EXPECT_EQ(programOf(nakamura), program(Game::kBrightnessProgram)) << "she brightens";
    EXPECT_FALSE(heard(SoundEffect::SkillNakamura));
    EXPECT_TRUE(game()->isFrozen());

    ASSERT_TRUE(app->runUntil([this] { return logged("Unfreezing students"); }, 10.0));
    // The 3.5 seconds are the 1.5 before the line plus the 2 of brightening, less one frame at 60
    // per second for rounding.
    EXPECT_GE(heardAt(SoundEffect::SkillNakamura), fellAt + 3.5 - 1.0 / 60.0) << "after the 2 s brightening";
    EXPECT_EQ(programOf(nakamura), program(engine::ShaderProgramCache::kPositionTextureColorNoMVP));
    EXPECT_EQ(hero->getHP(), hero->getMaxHP());
    EXPECT_FALSE(game()->isFrozen());
    for (const TestSeat& guest : kGuests) EXPECT_FALSE(studentNamed(guest.name)->isFrozen()) << guest.name;

    // This is the same drag that was refused before, onto the same seat, so the end of the freeze
    // is what makes the difference.
    dragCharacterToSeat(0, 2, 2);
    EXPECT_EQ(studentOnSeat(2, 2)->getName(), "umehara") << "commands work again";
}

struct PenaltyCase {
    const char* name;
    const char* id;
    int number;
    int penalty;  // truncate(0.15 x the protagonist's 150 HP) above room 12
};

class FaintPenaltyTest : public FaintingTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(FaintPenaltyTest, AnotherStudentsFallCostsTheProtagonistHealthInTheLaterRooms) {
    const PenaltyCase& c = GetParam();
    ASSERT_TRUE(playStage(classroom(c.id, c.number), {walker("late")}));
    Student* hero = studentNamed("shujinkou");
    // The expected penalties are worked out from 150 health, so the test stops here if the
    // protagonist starts with another amount.
    ASSERT_EQ(hero->getHP(), 150);

    faint(studentNamed("tennis"));
    EXPECT_TRUE(logged("Student tennis fained."));
    EXPECT_TRUE(game()->didStudentFaint());
    EXPECT_FALSE(game()->didProtagonistFaint());
    EXPECT_FALSE(game()->isFrozen()) << "only the protagonist's fall freezes the class";
    // In room 13 the share is 0.15 x 150 = 22.5, cut to 22, which leaves 128. Rounding up would
    // leave 127 and fail.
    EXPECT_EQ(hero->getHP(), 150 - c.penalty);
}

// Rooms 12 and 13 lie on either side of the limit, so a limit moved by one room fails one of the
// cases.
INSTANTIATE_TEST_SUITE_P(Stage, FaintPenaltyTest,
                         ::testing::Values(PenaltyCase{"room_12_no_penalty", "12時間目", 12, 0},
                                           PenaltyCase{"room_13_fifteen_percent", "13時間目", 13, 22}),
                         caseName<PenaltyCase>);

TEST_F(FaintingTest, TheDamageCutInShowsAtMostOnceEveryTwoSeconds) {
    ASSERT_TRUE(playStage(classroom("5時間目", 5), {walker("late")}));
    runSeconds(0.5);

    faint(studentNamed("tennis"));
    EXPECT_EQ(shownBox(), BoxType::Damage) << "the first fall shows it, even early in the battle";
    runSeconds(1.2);  // the cut-in has come and gone
    // The first cut-in must be gone by now, or the next check could not tell an old one from a new
    // one.
    ASSERT_EQ(shownBox(), BoxType::None);
    faint(studentNamed("umehara"));
    EXPECT_TRUE(logged("Student umehara fained."));
    EXPECT_EQ(shownBox(), BoxType::None) << "1.2 s after the last one";
    // The refused fall must not restart the two seconds: it lies only 1.0 second before the third
    // one, which is shown because 2.2 seconds have passed since the first.
    runSeconds(1.0);
    faint(studentNamed("cute"));
    EXPECT_EQ(shownBox(), BoxType::Damage) << "2.2 s after the last one";
}

}  // namespace
}  // namespace velmora_test
