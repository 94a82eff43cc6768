#pragma once
// The saves the sweep starts each stage from: the campaign played in order by the active bot from a new
// player in one data folder, as a player plays it. Stage k's start save is that folder after a campaign
// run through the stage map to stage k - 1 (`--campaign`, which tries a lost stage again a few times),
// so it holds the roster, the levels (automatic from the map's tutorial on), the items and the story read
// (the chapters and the students they unlock) a player has there. The campaign goes on from a stage the
// run could not clear; a save that had not cleared its stage is flagged.

#include <string>
#include <vector>

#include "run/campaign_tally.h"
#include "run/course_list.h"
#include "sweep/stage_runs.h"

class SweepProgress;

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
