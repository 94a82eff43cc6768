#pragma once
// One attack as it reaches a zombie: who made it (strengths and weaknesses are looked up by that name;
// empty for attacks that come from no student), its base damage, its splash and the debuffs it lays.
// Copied by value into every projectile and callback.

#include <string>

struct AttackInfo {
    std::string name;
    float damage = 0.f;
    float splashRadius = 0.f;  // above 0: every other zombie this close to the struck one is struck too
    float dotTime = 0.f;       // seconds of damage over time; 0 for none
    float dotDamage = 0.f;     // a whole number: damage over time per second
    float blindTime = 0.f;
    float slowTime = 0.f;
    float slowRatio = 0.f;  // speed factor while slowed
    float stunTime = 0.f;
};
