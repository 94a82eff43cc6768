#pragma once
// A sweep's child run of one stage: `velmora --headless --quiet --json ...` over a data folder, with its
// summary and what it printed kept in a folder of its own.

#include <string>

#include "run/run_summary.h"
#include "sweep/child_runs.h"
#include "sweep/child_summary.h"

struct SweepSettings {
    std::string assetsFolder;
    // Handed to every run.
    double seconds = 3600.0;
    float speed = 1.f;
};

// The run of `course` with `seed` and `policy` over `dataFolder`; its summary and output go into
// `runFolder`, which must exist.
ChildRun stageRun(const SweepSettings& settings, const std::string& course, long seed,
                  const std::string& policy, const std::string& dataFolder, const std::string& runFolder);
// The active bot's campaign run through the stage map to `roomNumber` over `dataFolder`, with time for
// every try it may take.
ChildRun campaignRun(const SweepSettings& settings, int roomNumber, const std::string& dataFolder,
                     const std::string& runFolder);

// What the run that ended with `end` left in `runFolder`; false with the reason (and the end of what it
// printed) when it did not end well or left no summary.
bool readStageRun(const std::string& runFolder, const ChildEnd& end, RunSummary& summary, std::string& error);
// The same for a campaign run: where it stopped and the tries of the last stage it cleared.
bool readCampaignRun(const std::string& runFolder, const ChildEnd& end, CampaignEnd& campaignEnd,
                     std::string& error);
