#pragma once
// The sweep's table: per stage, how hard its content is (its zombie hit points), the runs, each policy's
// win rate and the active bot's means, with the stages outside the balancing goals flagged (the active
// bot wins at least 80 % of its runs, the passive one at most 10 %).

#include <map>
#include <string>
#include <vector>

#include "run/course_list.h"
#include "run/run_summary.h"

constexpr const char* kActivePolicy = "active";
constexpr const char* kPassivePolicy = "passive";
constexpr double kActiveWinGoal = 0.8;
constexpr double kPassiveWinLimit = 0.1;

struct PolicyTally {
    int runs = 0;
    int wins = 0;
    double stars = 0.0;
    double livesLeft = 0.0;
    double simulatedSeconds = 0.0;
};

struct StageTally {
    CourseEntry stage;
    // The hit points of all the stage's zombie units after the balance factors (stage_strength.h).
    long long zombieHitPoints = 0;
    std::map<std::string, PolicyTally> policies;
    int failedRuns = 0;
    // Whether the stage before was cleared in the save this stage starts from.
    bool startsAfterAClear = true;

    void add(const std::string& policy, const RunSummary& summary);
    int runs() const;
    // The reasons the stage is outside the goals; empty when it is inside.
    std::vector<std::string> flags() const;
};

// A Markdown table, one row per stage in the order given, with a line after it counting the stages
// outside the goals.
std::string sweepTable(const std::vector<StageTally>& stages, const std::vector<std::string>& policies);
