#pragma once
// One zombie kind, as "parameters/ZombieParameters.xml" gives it: a root element holding one child
// element per kind (the child's own tag is not read), each with the fourteen elements below as text.

#include <map>
#include <string>

struct ZonbieParameter {
    std::string image_name;  // folder and animation name of the kind's pictures
    std::string name;        // the kind's name, the key the battle asks for it by
    int hp = 0;
    float speed = 0.f;  // points per 1/60 s
    int attack = 0;     // kept with the kind; no rule reads it
    float attack_interval = 0.f;
    float attack_range = 0.f;
    float attack_damage = 0.f;
    bool is_blind_immune = false;
    bool is_slow_immune = false;
    bool is_dot_immune = false;
    bool is_stun_immune = false;
    int cost = 0;          // battle cost granted when the zombie leaves the battle
    int reach_damage = 0;  // lives taken at the end of the path, or shield points at a crash
};

// Reads "parameters/ZombieParameters.xml" into `kinds`, keyed by name; a later kind of a name already
// read replaces the earlier one. When the document does not parse it logs "parse error at <path>",
// leaves `kinds` as it was and returns false, so the next zombie made tries again.
bool readZonbieParameters(std::map<std::string, ZonbieParameter>& kinds);
