#pragma once
// A student's numbers by experience level: the displayed values, the first-stage values of its battle
// record ("parameters/StudentParameters.xml") with that level's bonuses applied, and the experience the
// next level costs ("parameters/StudentParametersLevelUp.xml").
//
// A missing record or a list entry the rules do not reach (a list shorter than the student's max_level
// + 1, a student absent from the battle records) reads as 0 and is logged once per student and list
// until the rules are loaded again.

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

// Forgets which gaps were logged; the rules are being read again.
void forgetReportedLevelTableGaps();
