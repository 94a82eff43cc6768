/*
 * Turns a RunSummary into the readable block and the JSON object. Both go through visitSummary,
 * which hands each figure to a visitor with its key, so a figure added there appears in both, in
 * the same place.
 */
#include "run/run_summary.h"

#include "run/summary_format.h"
#include "services/engine/core/number_text.h"

namespace {

// The order of these calls is the order of the report; the totals come last.
void visitSummary(const RunSummary& s, const SummaryVisitor& v) {
    v.text("course", s.course);
    v.text("policy", s.policy);
    v.whole("seed", s.seed);
    v.number("speed", engine::formatFloat(s.speed));
    v.text("result", runResultName(s.result));
    // A run without an ending passes an empty optional, not an empty text, so the visitor can tell
    // the two apart.
    v.optionalText("ending",
                   s.ending ? std::optional<std::string>(finalEndingName(*s.ending)) : std::nullopt);
    v.whole("stars", s.stars);
    v.conditions("conditions", s.conditions);
    v.whole("waves_reached", s.wavesReached);
    v.whole("wave_count", s.waveCount);
    v.whole("lives_left", s.livesLeft);
    v.whole("cost_spent", s.costSpent);
    v.whole("characters_placed", s.charactersPlaced);
    v.whole("continues", s.continues);
    v.whole("restarts", s.restarts);
    visitTotals(s, v);
}

}  // namespace

const char* runResultName(RunResult result) {
    switch (result) {
        case RunResult::Cleared:
            return "cleared";
        case RunResult::Defeated:
            return "defeated";
        case RunResult::TimedOut:
            return "timed out";
        case RunResult::StoppedAtBattle:
            return "stopped at battle";
    }
    // Reached only by a value outside the enum, as each named result returns above.
    return "?";
}

const char* finalEndingName(FinalEnding ending) {
    switch (ending) {
        case FinalEnding::GameClear:
            return "game_clear";
        case FinalEnding::GameOver:
            return "game_over";
    }
    return "?";
}

std::string summaryText(const RunSummary& summary) {
    return summaryTextOf([&summary](const SummaryVisitor& visitor) { visitSummary(summary, visitor); });
}

std::string summaryJson(const RunSummary& summary) {
    return summaryJsonOf([&summary](const SummaryVisitor& visitor) { visitSummary(summary, visitor); });
}
