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

    // The factors a unit of `kind` fights with: its kind's own where listed, else the wave's base.
    ZombieBalance forKind(const std::string& kind) const {
        const auto found = kinds.find(kind);
        return found != kinds.end() ? found->second : ZombieBalance{attack, defense};
    }
};
