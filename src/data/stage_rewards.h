#pragma once
// What a stage gives (read from "parameters/StageRewards.xml"): `base` on the first clear, `once` on the
// first perfect clear.

#include <string>
#include <utility>
#include <vector>

// Item name (one of the names GameControl::addItems takes) and quantity.
using Loot = std::pair<std::string, int>;

struct StageRewards {
    int experience = 0;
    std::vector<Loot> base;
    std::vector<Loot> once;
};
