#pragma once
// A student's numbers by experience level: the displayed values, the first-stage values of its battle
// record ("parameters/StudentParameters.xml") with that level's bonuses applied, and the experience the
// next level costs ("parameters/StudentParametersLevelUp.xml"). Missing records and list entries read as
// 0.

#include <string>

struct StudentLevelStats {
    int power = 0;         // damage, or healing for the healers
    float cooldown = 0.f;  // seconds
    int range = 0;
    int hp = 0;
};

StudentLevelStats studentLevelStats(const std::string& name, int level);

// The experience that takes the student from `level` to the next.
int levelUpPrice(const std::string& name, int level);
