#pragma once
// Where a run's manual clock starts. A run over a data folder is a later session of the player whose
// save it holds: the clock starts a day after the last moment the save file knows of (its stamina
// reference), so it never runs back between two runs of one player and the stamina bar refills between
// them, as it does while a player is away. A new player starts at the driver's usual moment. The start
// depends on the save file alone, so a replay over the same files starts at the same moment.

#include <string>

// Seconds a player is taken to be away between two runs.
constexpr double kSecondsAwayBetweenRuns = 86400.0;

// `newPlayerStart` when the save file is missing, unreadable or holds no later moment.
double runClockStart(const std::string& saveFile, double newPlayerStart);
