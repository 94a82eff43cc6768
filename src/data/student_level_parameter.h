#pragma once
// A student's experience-level table (read from "parameters/StudentParametersLevelUp.xml"). Each list
// holds one entry per experience level, index 0 being level 0.

#include <vector>

struct StudentLevelParameter {
    std::vector<float> range;  // range x (1 + entry)
    std::vector<float> speed;  // cooldowns x (1 - entry)
    std::vector<float> power;  // damage x (1 + entry)
    std::vector<float> hp;     // hit points x (1 + entry)
    std::vector<int> exp;      // entry L + 1: experience from level L to L + 1; entry 0 unused
    int max_level = 0;         // entries of hp minus 1
    // Levels at which ascension stages open: a stage opens when its entry is at most level + 1.
    std::vector<int> ascension_unlock;
};
