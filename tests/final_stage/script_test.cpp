// The music script: each step fires at its position of the track (or the teacher's HP), logs it, and
// moves the state on; the steps of a chain fire together when their marks are passed at once.

#include <gtest/gtest.h>

#include "final_stage/final_stage_fixture.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

struct StepCase {
    const char* name;
    int from;
    float mark;        // the position the step waits for, or -1
    float hp;          // the teacher's HP fraction that sets it off, or -1
    float hpShort;     // a fraction just short of setting it off, or -1
    const char* line;  // what the log line says after the position, or the whole line
    int next;
};

void PrintTo(const StepCase& row, std::ostream* out) {
    *out << "state " << row.from;
}

class ScriptStepTest : public FinalStageTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ScriptStepTest, FiresAtItsMarkAndNotBefore) {
    const StepCase& row = GetParam();
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(row.from));
    if (row.mark >= 0.f) {
        seekMusic(row.mark - 0.1f);
        runFrames(3);
        EXPECT_EQ(stage()->getFlowState(), row.from) << "not before " << row.mark << " s";
    }
    if (row.hpShort >= 0.f) {
        setTeacherHP(row.hpShort);
        runFrames(3);
        EXPECT_EQ(stage()->getFlowState(), row.from) << "not at " << row.hpShort << " of his HP";
    }
    if (row.hp >= 0.f) setTeacherHP(row.hp);
    ASSERT_TRUE(runWhileState(row.from));
    EXPECT_EQ(stage()->getFlowState(), row.next);
    if (row.mark >= 0.f) {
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
