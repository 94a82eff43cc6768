#pragma once
// Reading a room's waves (Spawns.xml) and their balance (Balancing.xml).

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "battle/wave_balance.h"
#include "battle/zonbie_spawn.h"
#include "data/rules_file.h"

// The most units one spawn rule brings. The files can be replaced by a download, and a repeat count
// beyond this is a typo that would otherwise exhaust memory.
constexpr int kMaxSpawnRepeat = 1000;
// Times in a wave (spawns, tutorials): one an hour into a wave is a typo, and the bound keeps
// time + i x interval finite.
constexpr RealRange kWaveSecondsRange{0.f, 3600.f};

// The spawns of one wave element, sorted by time: from its first "zonbie" element on, every sibling is
// a rule of "repeat" units at "time" + i x "interval".
std::vector<ZonbieSpawn> readWave(const tinyxml2::XMLElement* wave, const std::string& path);

// The balance of one wave element: its "base" factors (1 and 1, logged, when it has none) and the
// factors of every "zombie" kind it lists, a later one for a kind replacing an earlier one.
WaveBalance readWaveBalance(const tinyxml2::XMLElement* wave, const std::string& roomId,
                            const std::string& path);
