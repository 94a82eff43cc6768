#pragma once
// One unit kind of the final stage, as "parameters/FinalStageParameters.xml" gives it: a root element
// holding one child element per kind (the child's own tag is not read), each with the thirteen elements
// below as text.

#include <cstdint>
#include <map>
#include <string>

struct FinalStageUnitParameter {
    std::string name;
    std::int32_t hp = 0;  // at level 1; the maximum is hp x level
    bool can_move = false;
    float move_speed = 0.f;          // points per 1/60 s
    std::int32_t attack_type = 0;    // 0 none, 1 strike, 2 all in reach on both sides, 3 throw, 4 heal
    std::int32_t attack_damage = 0;  // level 1; for healers the heal
    float attack_range = 0.f;        // reach along x
    float attack_cooldown = 0.f;
    std::string attack_sound_name;       // under sound/sfx/; may be empty
    std::string attack_projectile_name;  // frame "Others/ammo/<name>"
    float attack_projectile_speed = 0.f;
    std::int32_t skill_cost = 0;  // exotic matter
    std::int32_t cost_value = 0;  // price of calling it in; for enemies the cost paid on defeat
};

// Reads "parameters/FinalStageParameters.xml" into `kinds`, keyed by name; a later kind of a name already
// read replaces the earlier one. When the document does not parse it logs "parse error at <path>",
// leaves `kinds` as it was and returns false, so the next unit made tries again.
bool readFinalStageUnitParameters(std::map<std::string, FinalStageUnitParameter>& kinds);
