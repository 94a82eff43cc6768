#pragma once
// The attack and defense factors of a wave's zombie units: the wave's base, and per kind where the
// balancing names a kind. A wave the balancing does not describe fights at the neutral 1 and 1.

#include <map>
#include <string>

struct ZombieBalance {
    float attack = 1.f;
    float defense = 1.f;
};

struct WaveBalance {
    float attack = 1.f;
    float defense = 1.f;
    std::map<std::string, ZombieBalance> kinds;
};
