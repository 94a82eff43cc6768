#pragma once
// One zombie unit of a wave: its kind and when it comes, in seconds after its wave starts. Waves are
// ordered by time alone.

#include <string>

struct ZonbieSpawn {
    std::string name;
    float time = 0.f;

    bool operator<(const ZonbieSpawn& other) const { return time < other.time; }
};
