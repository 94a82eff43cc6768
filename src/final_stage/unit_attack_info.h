#pragma once
// One attack between units of the final stage: who made it (the attacker's kind) and its damage. Copied
// by value into every projectile and delayed strike.

#include <string>

struct UnitAttackInfo {
    std::string name;
    float damage = 0.f;
};
