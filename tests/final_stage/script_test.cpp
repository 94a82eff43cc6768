// The music script: each step fires at its position of the track (or the teacher's HP), logs it, and
// moves the state on; the steps of a chain fire together when their marks are passed at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_ui/pause_box.h"
#include "final_stage/final_stage_fixture.h"
#include "services/engine/core/director.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

// One step of the script. A row sets either mark or hp and leaves the other at -1, which switches
// off the checks that belong to it.
struct StepCase {
    const char* name;
    int from;
    float mark;        // the position the step waits for, or -1
    float hp;          // the teacher's HP fraction that sets it off, or -1
    float hpShort;     // a fraction just short of setting it off, or -1
    const char* line;  // what the log line says after the position, or the whole line
    int next;
};

// GoogleTest finds this by argument type and prints it for a failing row instead of the struct's
// raw bytes.
void PrintTo(const StepCase& row, std::ostream* out) {
    *out << "state " << row.from;
}

class ScriptStepTest : public FinalStageTest, public ::testing::WithParamInterface<StepCase> {};

// Drives the script to the step's state, shows that it holds just short of the trigger, then sets
// the trigger off and checks both the next state and the log line.
TEST_P(ScriptStepTest, FiresAtItsMarkAndNotBefore) {
    const StepCase& row = GetParam();
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(row.from));
    if (row.mark >= 0.f) {
        // Three frames are 0.05 s, so the track is still short of the mark when the state is read:
        // for 14.5 it goes from 14.4 to about 14.45. There is no second seek; runWhileState below
        // plays the rest.
        seekMusic(row.mark - 0.1f);
        runFrames(3);
        EXPECT_EQ(stage()->getFlowState(), row.from) << "not before " << row.mark << " s";
    }
    // The rows pin down which side of the threshold counts. The blink fires at exactly 0.3 and
    // holds at 0.31, while the undying steps still hold at 0.3 and fire at 0.29.
    if (row.hpShort >= 0.f) {
        setTeacherHP(row.hpShort);
        runFrames(3);
        EXPECT_EQ(stage()->getFlowState(), row.from) << "not at " << row.hpShort << " of his HP";
    }
    if (row.hp >= 0.f) setTeacherHP(row.hp);
    ASSERT_TRUE(runWhileState(row.from));
    EXPECT_EQ(stage()->getFlowState(), row.next);
    if (row.mark >= 0.f) {
        // The position comes from the script's own line, so the check is on when the step fired
        // rather than on when the test noticed it.
        const std::string line = scriptLine(row.line);
        ASSERT_FALSE(line.empty()) << row.line;
        EXPECT_GE(reportedPosition(line), row.mark);
        EXPECT_LT(reportedPosition(line), row.mark + 0.05f) << "it fires within a frame or two of its mark";
    } else if (std::string(row.line).rfind("Game Flow ->", 0) == 0) {
        EXPECT_TRUE(logged(row.line));
    } else {
        EXPECT_FALSE(scriptLine(row.line).empty()) << row.line;
    }
}

// No row starts from state 14 or 17, so reachState has to carry the script across those on its way
// to 15 and 18.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptStepTest,
    ::testing::Values(
        StepCase{"exotic_flame", 1, 0.5f, -1.f, -1.f, "Exotic flame used.", 2},
        StepCase{"umehara_dialogue", 2, 3.f, -1.f, -1.f, "Umehara's dialogue.", 3},
        StepCase{"blink", 3, -1.f, 0.3f, 0.31f, "Game Flow -> Boss hp reached 30%, blink starts.", 4},
        StepCase{"immortal", 4, -1.f, 0.1f, 0.11f, "Game Flow -> Boss hp reached 10%, immortal mode.", 5},
        StepCase{"boss_dialogue", 5, 11.f, -1.f, -1.f, "Boss dialogue.", 6},
        StepCase{"transformation", 6, 13.f, -1.f, -1.f, "Boss transforms.", 7},
        StepCase{"attack_on_all", 7, 14.5f, -1.f, -1.f, "Boss attacks.", 8},
        StepCase{"heal_cast", 8, 17.5f, -1.f, -1.f, "Nakamura heals skill cast.", 9},
        StepCase{"heal_effect", 9, 18.5f, -1.f, -1.f, "Nakamura heals effect.", 10},
        StepCase{"heal_dialogue", 10, 19.5f, -1.f, -1.f, "Nakamura heals dialogue.", 11},
        StepCase{"spawning", 11, 22.f, -1.f, -1.f, "Tentacles start spawning.", 12},
        StepCase{"undying_before_ascension_2", 12, -1.f, 0.29f, 0.3f,
                 "Boss reached 30 percent hp, undying mode.", 13},
        StepCase{"ascension_2", 13, 94.5f, -1.f, -1.f, "Ascension 2.", 14},
        StepCase{"undying_before_ascension_3", 15, -1.f, 0.29f, 0.3f,
                 "Boss reached 30 percent hp, undying mode.", 16},
        StepCase{"ascension_3", 16, 178.f, -1.f, -1.f, "Ascension 3.", 17},
        StepCase{"undying_before_the_wipe", 18, -1.f, 0.29f, 0.3f,
                 "Boss reached 30 percent hp, undying mode.", 19},
        StepCase{"wipe_dialogue", 19, 321.f, -1.f, -1.f, "Wipe Dialogue.", 20},
        StepCase{"wipe_effect", 20, 323.f, -1.f, -1.f, "Wipe Effect.", 21}),
    caseName<StepCase>);

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

using velmora_testing::isShown;

// The tap comes at about 10.9 s, just before the 11 s mark, so a script that ran on during the
// pause would show at once.
TEST_F(FinalStageTest, APauseHoldsTheScriptUntilTheMusicHasReallyPassedTheMark) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    seekMusic(10.9f);
    runFrames(1);
    tap(engine::Vec2(75.f, 45.f));
    ASSERT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(isShown(stage()->getPauseBox()));
    EXPECT_EQ(musicPosition(), 0.f) << "the position reads 0 while the music is paused";
    // Unpaused, these two seconds would bring the track to about 12.9, well past the mark.
    runSeconds(2.0);
    EXPECT_EQ(stage()->getFlowState(), 3);
    EXPECT_TRUE(scriptLine("Boss dialogue.").empty());

    ASSERT_TRUE(tapText("pause_menu_continue"));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    const float resumedAt = musicPosition();
    EXPECT_GT(resumedAt, 10.9f);
    EXPECT_LT(resumedAt, 11.f) << "the music went on from where it was paused";
    ASSERT_TRUE(runWhileState(3));
    // If the line were missing, reportedPosition would give -1 and the first check would fail.
    const std::string line = scriptLine("Boss dialogue.");
    EXPECT_GE(reportedPosition(line), 11.f);
    EXPECT_LT(reportedPosition(line), 11.05f);
}

TEST_F(FinalStageTest, WithoutItsTrackTheScriptWaitsAtTheFlameAndSaysWhy) {
    // Has to be written before startFlow, which launches the app and brings up the stage that
    // plays the track.
    writeFile("sound/bgm/FinalStageMusic.mp3", "not a sound");
    ASSERT_TRUE(startFlow());
    // Four times the 0.5 s mark of the step out of state 1, so staying there shows that the script
    // goes by the music and not by the time elapsed.
    runSeconds(2.0);
    EXPECT_EQ(stage()->getFlowState(), 1);
    EXPECT_TRUE(
        logged("FinalStage: the final-stage music cannot start; the script waits for it at its first "
               "mark until the stage is left."));
}

TEST_F(FinalStageTest, PassingElevenSecondsAboveThirtyPercentSkipsTheBlinkAndImmortalStepsForGood) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    // The case needs his HP above 30%; at or below that the blink would fire and the test would
    // take the other path.
    ASSERT_GT(teacher()->getCurrentHP(), teacher()->getMaxHP() * 3 / 10);
    seekMusic(10.95f);
    ASSERT_TRUE(runWhileState(3));
    EXPECT_EQ(stage()->getFlowState(), 6) << "the chain went on to the boss dialogue in the same frame";
    // Low enough for both HP steps, had they still been open. The half second ends near 11.5,
    // short of the 13 s mark that would move state 6 on.
    setTeacherHP(0.05f);
    runSeconds(0.5);
    EXPECT_EQ(stage()->getFlowState(), 6);
    EXPECT_FALSE(logged("Game Flow -> Boss hp reached 30%, blink starts."));
    EXPECT_FALSE(logged("Game Flow -> Boss hp reached 10%, immortal mode."));
}

// A frame that comes late, or a position past several marks of a chain, fires every step it passed, in
// order, in that one frame.
struct ChainCase {
    const char* name;
    int from;
    float seek;  // -1: none
    float hp;    // -1: none
    // A piece of each expected log line, in firing order; it is searched for within the line, so
    // the position need not be known.
    std::vector<const char*> lines;
    int next;
};

void PrintTo(const ChainCase& row, std::ostream* out) {
    *out << row.name;
}

class ChainTest : public FinalStageTest, public ::testing::WithParamInterface<ChainCase> {};

// Both triggers are set before another frame runs, so the next frame finds them met together.
// Counting the log lines first leaves out what reachState logged on the way.
TEST_P(ChainTest, EveryPassedStepFiresInOneFrame) {
    const ChainCase& row = GetParam();
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(row.from));
    const size_t before = app->logLines().size();
    if (row.seek >= 0.f) seekMusic(row.seek);
    if (row.hp >= 0.f) setTeacherHP(row.hp);
    ASSERT_TRUE(runWhileState(row.from));
    EXPECT_EQ(stage()->getFlowState(), row.next);
    std::vector<std::string> fired;
    for (size_t i = before; i < app->logLines().size(); ++i) {
        // The prefix stops before the bracket so that lines with and without a position are both
        // collected.
        if (app->logLines()[i].rfind("Game Flow", 0) == 0) fired.push_back(app->logLines()[i]);
    }
    // Has to end the test on a mismatch, because the loop below indexes row.lines by the fired
    // lines.
    ASSERT_EQ(fired.size(), row.lines.size());
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_NE(fired[i].find(row.lines[i]), std::string::npos) << fired[i];
        // An equal position means the same frame. The blink and immortal lines carry none and both
        // read -1; for them the state check above, made as soon as state 3 was left, shows it.
        EXPECT_EQ(reportedPosition(fired[i]), reportedPosition(fired[0])) << "the same frame";
    }
}

// A seek to 19.6 passes the marks 14.5, 17.5, 18.5 and 19.5 but not 22, so that chain stops at 11.
// In the undying row the HP takes 12 to 13, and 94.6, past the mark 94.5, takes 13 to 14 in the
// same frame.
INSTANTIATE_TEST_SUITE_P(
    Chains, ChainTest,
    ::testing::Values(
        ChainCase{"blink_and_immortal", 3, -1.f, 0.05f, {"blink starts.", "immortal mode."}, 5},
        ChainCase{"attack_to_heal_dialogue",
                  7,
                  19.6f,
                  -1.f,
                  {"Boss attacks.", "Nakamura heals skill cast.", "Nakamura heals effect.",
                   "Nakamura heals dialogue."},
                  11},
        ChainCase{"undying_and_ascension_2", 12, 94.6f, 0.2f, {"undying mode.", "Ascension 2."}, 14},
        ChainCase{"wipe_dialogue_and_effect", 19, 323.1f, -1.f, {"Wipe Dialogue.", "Wipe Effect."}, 21}),
    caseName<ChainCase>);

}  // namespace
}  // namespace velmora_test
