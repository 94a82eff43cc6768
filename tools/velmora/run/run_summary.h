#pragma once
// What a run did, as the runner reports it at the end: a readable block on stdout and, with --json, a
// JSON object with the same keys in the same order. Every figure before the wall time comes from the
// game (its state, its log, its save file), so a replay reports the same ones.

#include <optional>
#include <string>

#include "run/run_totals.h"

enum class RunResult { Cleared, Defeated, TimedOut, StoppedAtBattle };

// "cleared", "defeated", "timed out", "stopped at battle".
const char* runResultName(RunResult result);

// How the final stage ended: its scripted path reached the credits, or its defeat path showed its word.
enum class FinalEnding { GameClear, GameOver };

// "game_clear", "game_over": the words the ending shows.
const char* finalEndingName(FinalEnding ending);

// The four conditions of a clear, as the rewards screen counts them.
struct ClearConditions {
    bool nakamuraFullHp = false;
    bool noContinues = false;
    bool noStudentsFainted = false;
    bool shujinkouNotFainted = false;
};

struct RunSummary : RunTotals {
    std::string course;
    std::string policy;
    long seed = 0;
    float speed = 1.f;
    RunResult result = RunResult::TimedOut;
    // The final stage's ending reached; none before it and for a classroom stage.
    std::optional<FinalEnding> ending;
    // 0 when not cleared (and for the final stage, which has no stars).
    int stars = 0;
    // Only for a clear.
    std::optional<ClearConditions> conditions;
    int wavesReached = 0;
    int waveCount = 0;
    int livesLeft = 0;
    int costSpent = 0;
    int charactersPlaced = 0;
    int continues = 0;
    int restarts = 0;
};

std::string summaryText(const RunSummary& summary);
std::string summaryJson(const RunSummary& summary);
