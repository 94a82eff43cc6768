// The sweep's goals as its table flags them: the active bot must win at least 80 % of a stage's runs and
// the passive one at most 10 %, exactly those rates being inside; failed runs and a start save made
// without the stage before cleared are flagged too.

#include "sweep/sweep_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"

namespace velmora_test {
namespace {

struct GoalCase {
    const char* name;
    int activeWins;
    int passiveWins;
    int failedRuns;
    bool startsAfterAClear;
    std::vector<std::string> flags;
};

void PrintTo(const GoalCase& c, std::ostream* out) {
    *out << c.name;
}

// Ten runs of each policy, `wins` of them cleared with 5 stars and 10 lives, the others lost.
StageTally stageOf(const GoalCase& c) {
    StageTally stage;
    stage.stage = CourseEntry{"7時間目", 7};
    stage.zombieHitPoints = 11783;
    stage.failedRuns = c.failedRuns;
    stage.startsAfterAClear = c.startsAfterAClear;
    for (const auto& [policy, wins] : {std::pair<const char*, int>{kActivePolicy, c.activeWins},
                                       std::pair<const char*, int>{kPassivePolicy, c.passiveWins}}) {
        for (int run = 0; run < 10; ++run) {
            RunSummary summary;
            summary.result = run < wins ? RunResult::Cleared : RunResult::Defeated;
            summary.stars = run < wins ? 5 : 0;
            summary.livesLeft = run < wins ? 10 : 0;
            summary.simulatedSeconds = 100.0;
            stage.add(policy, summary);
        }
    }
    return stage;
}

class SweepGoalTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(SweepGoalTest, FlagsTheStagesOutsideTheGoals) {
    EXPECT_EQ(stageOf(GetParam()).flags(), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, SweepGoalTest,
    ::testing::Values(GoalCase{"on_both_bounds", 8, 1, 0, true, {}},
                      GoalCase{"active_short", 7, 0, 0, true, {"active wins 70 % < 80 %"}},
                      GoalCase{"passive_too_strong", 10, 2, 0, true, {"passive wins 20 % > 10 %"}},
                      GoalCase{"failed_runs", 9, 0, 3, true, {"3 runs failed"}},
                      GoalCase{"after_a_stage_not_cleared",
                               2,
                               5,
                               0,
                               false,
                               {"active wins 20 % < 80 %", "passive wins 50 % > 10 %",
                                "started from a save that had not cleared the stage before"}}),
    caseName<GoalCase>);

TEST(SweepTableTest, ShowsTheStagesStrengthEachPolicysRateAndTheActiveBotsMeans) {
    const StageTally inside = stageOf(GoalCase{"inside", 8, 0, 0, true, {}});
    const StageTally outside = stageOf(GoalCase{"outside", 3, 0, 1, true, {}});
    const std::string table = sweepTable({inside, outside}, {kActivePolicy, kPassivePolicy});
    EXPECT_EQ(
        table,
        "| Stage | Zombie HP | Runs | Wins, active | Wins, passive | Stars, active | Lives left, active | "
        "Game time, active (s) | Outside the goals |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---|\n"
        "| 7時間目 | 11783 | 20 | 80 % | 0 % | 4.0 | 8.0 | 100 | - |\n"
        "| 7時間目 | 11783 | 21 | 30 % | 0 % | 1.5 | 3.0 | 100 | active wins 30 % < 80 %; 1 run failed |\n"
        "\n1 of 2 stages outside the goals (active wins at least 80 %, passive at most 10 %).\n");
}

}  // namespace
}  // namespace velmora_test
