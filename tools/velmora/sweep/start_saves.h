#pragma once
// The saves the sweep starts each stage from: the campaign played in order by the active bot from a new
// player, stage after stage in one data folder, as a player plays it. A stage's start save is that
// folder as the stage before left it once cleared; a stage not cleared is played again with the next
// seed, a few times at most, as a player replays it, and the campaign goes on from there either way.

#include <string>
#include <vector>

#include "run/course_list.h"
#include "sweep/stage_runs.h"

class SweepProgress;

// Tries of a stage before the campaign goes on without its clear.
constexpr int kTriesPerStage = 5;

struct StartSave {
    // A copy of the player's data folder; empty for a new player.
    std::string folder;
    // Whether the stage before was cleared in it (the first stage's new player counts as such).
    bool afterAClear = true;
};

// One start save per stage of `campaign` (in its order), each a folder under `workFolder`; false with the
// reason when a run of the campaign failed.
bool buildStartSaves(const std::vector<CourseEntry>& campaign, const SweepSettings& settings,
                     const std::string& workFolder, SweepProgress& progress, std::vector<StartSave>& saves,
                     std::string& error);
