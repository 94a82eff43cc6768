#pragma once
// The saves the sweep starts each stage from: the campaign played in order by the active bot from a new
// player in one data folder, as a player plays it. Stage k's start save is that folder after a campaign
// run through the stage map to stage k - 1 (`--campaign`, which tries a lost stage again a few times),
// so it holds the roster, the levels (automatic from the map's tutorial on) and the items a player has
// there. Where the map stops at a chapter the game cannot show yet, the stage is played through the hub
// instead (seed 1, then the next for each replay, a few tries at most), and the next stage goes through
// the map again. The campaign goes on either way; a save that had not cleared its stage is flagged.

#include <string>
#include <vector>

#include "run/campaign_tally.h"
#include "run/course_list.h"
#include "sweep/stage_runs.h"

class SweepProgress;

// Tries of a stage through the hub before the campaign goes on without its clear (as many as a
// campaign run gives a stage through the map).
constexpr int kTriesPerStage = kTriesInARow;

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
