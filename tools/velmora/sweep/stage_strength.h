#pragma once
// How hard a stage is by its content alone: the hit points of all its zombie units after each wave's
// defense factors, summed. Read with the battle's own readers of "parameters/Spawns.xml",
// "parameters/Balancing.xml" and "parameters/ZombieParameters.xml", found through the engine's file
// utilities as a run finds them, so the figure follows whatever files the runs play.

#include <string>
#include <vector>

// The hit points of each stage of `courseIds`, in that order, over the asset folder `assetsFolder`
// (with `writableFolder`, searched first as the game does). A stage the files do not describe, or a
// kind they do not know, adds nothing. It points the process's file utilities at those folders.
std::vector<long long> stageZombieHitPoints(const std::string& assetsFolder,
                                            const std::string& writableFolder,
                                            const std::vector<std::string>& courseIds);
