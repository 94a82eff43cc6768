/*
 * Collects run results per stage and policy and turns them into a Markdown table. Each finished
 * run is added to its policy's sums, and means and win rates are worked out from these when the
 * table is written. Failed runs are kept apart: they count among a stage's runs but not in a rate
 * or mean.
 */
#include "sweep/sweep_table.h"

#include <cmath>
#include <cstdio>

namespace {

std::string percent(int part, int whole) {
    if (whole == 0) return "-";
    // The factor 100.0 keeps the division from being an integer one. Halves round up: 3 of 8 is
    // 37.5 and gives 38 %.
    return std::to_string(static_cast<int>(std::lround(100.0 * part / whole))) + " %";
}

std::string mean(double sum, int count, const char* format) {
    if (count == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof(text), format, sum / count);
    return text;
}

double winRate(const PolicyTally& tally) {
    return tally.runs == 0 ? 0.0 : static_cast<double>(tally.wins) / tally.runs;
}

}  // namespace

void StageTally::add(const std::string& policy, const RunSummary& summary) {
    // The entry is created by the first run added, so a policy without a finished run is missing
    // from the map. Readers must look it up with find and handle its absence.
    PolicyTally& tally = policies[policy];
    ++tally.runs;
    if (summary.result == RunResult::Cleared) ++tally.wins;
    tally.stars += summary.stars;
    tally.livesLeft += summary.livesLeft;
    tally.simulatedSeconds += summary.simulatedSeconds;
}

int StageTally::runs() const {
    int total = failedRuns;
    for (const auto& entry : policies) total += entry.second.runs;
    return total;
}

std::vector<std::string> StageTally::flags() const {
    std::vector<std::string> reasons;
    const auto active = policies.find(kActivePolicy);
    // The unrounded rate is compared, and the goal itself passes: 8 wins of 10 are inside, 7 of 10
    // are flagged.
    if (active != policies.end() && winRate(active->second) < kActiveWinGoal) {
        reasons.push_back("active wins " + percent(active->second.wins, active->second.runs) + " < 80 %");
    }
    const auto passive = policies.find(kPassivePolicy);
    // Here too the limit is allowed: 1 win of 10 is inside, 2 of 10 are flagged.
    if (passive != policies.end() && winRate(passive->second) > kPassiveWinLimit) {
        reasons.push_back("passive wins " + percent(passive->second.wins, passive->second.runs) + " > 10 %");
    }
    if (failedRuns > 0) {
        reasons.push_back(std::to_string(failedRuns) + (failedRuns == 1 ? " run failed" : " runs failed"));
    }
    if (!startsAfterAClear) reasons.push_back("started from a save that had not cleared the stage before");
    return reasons;
}

std::string sweepTable(const std::vector<StageTally>& stages, const std::vector<std::string>& policies) {
    std::string table = "| Stage | Zombie HP | Runs |";
    // Grows alongside the header, one cell per column; a column added to one needs its cell in the
    // other and in the rows below.
    std::string rule = "|---|---:|---:|";
    for (const std::string& policy : policies) {
        table += " Wins, " + policy + " |";
        rule += "---:|";
    }
    table += " Stars, active | Lives left, active | Game time, active (s) | Outside the goals |\n";
    table += rule + "---:|---:|---:|---|\n";
    int outside = 0;
    for (const StageTally& stage : stages) {
        table += "| " + stage.stage.id + " | " + std::to_string(stage.zombieHitPoints) + " | " +
                 std::to_string(stage.runs()) + " |";
        for (const std::string& policy : policies) {
            const auto found = stage.policies.find(policy);
            table += " " +
                     (found == stage.policies.end() ? std::string("-")
                                                    : percent(found->second.wins, found->second.runs)) +
                     " |";
        }
        const auto active = stage.policies.find(kActivePolicy);
        // Without a finished active run an empty tally stands in, and its zero count makes the
        // three means a dash.
        const PolicyTally shown = active == stage.policies.end() ? PolicyTally() : active->second;
        table += " " + mean(shown.stars, shown.runs, "%.1f") + " | " +
                 mean(shown.livesLeft, shown.runs, "%.1f") + " | " +
                 mean(shown.simulatedSeconds, shown.runs, "%.0f") + " |";
        const std::vector<std::string> reasons = stage.flags();
        std::string flagged;
        for (const std::string& reason : reasons) flagged += (flagged.empty() ? "" : "; ") + reason;
        table += " " + (flagged.empty() ? std::string("-") : flagged) + " |\n";
        // Any reason counts, so a stage with good win rates is still outside after a failed run or
        // an uncleared start save.
        if (!reasons.empty()) ++outside;
    }
    table += "\n" + std::to_string(outside) + " of " + std::to_string(stages.size()) +
             " stages outside the goals (active wins at least 80 %, passive at most 10 %).\n";
    return table;
}
