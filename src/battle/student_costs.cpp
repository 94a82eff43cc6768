// What upgrading, placing, selling and healing a student cost, in battle cost points.

#include "battle/student.h"
#include "data/game_control.h"
#include "data/list_entry.h"

namespace {

constexpr float kSellShare = 0.8f;

}  // namespace

// Levels count from zero, so the price of the next level sits at index level + 1. With a maximum
// of 5, a student at level 3 pays entry 4, and one at level 4 gets 0. That 0 means there is no
// upgrade to buy.
int Student::getUpgradeCost() const {
    if (level + 1 >= getMaxLevel()) return 0;
    if (level >= GameControl::getInstance()->getUnlockedAscensionLevel(name)) return 0;
    return static_cast<int>(static_cast<float>(entryOrZero(parameter().cost, level + 1)) * cost_multiplier);
}

int Student::getCopyCost() const {
    return static_cast<int>(static_cast<float>(entryOrZero(parameter().cost, 0)) * cost_multiplier);
}

// A fallen student returns a share of its placing cost alone, a standing one a share of every
// level paid. With costs 100 and 150 at level 1 that is 80 against 200.
int Student::getSellCost() const {
    if (isFixed) return 0;
    const std::vector<int>& cost = parameter().cost;
    if (hp <= 0) return static_cast<int>(static_cast<float>(entryOrZero(cost, 0)) * kSellShare);
    int invested = 0;
    for (int i = 0; i <= level; ++i) invested += entryOrZero(cost, i);
    return static_cast<int>(kSellShare * static_cast<float>(invested));
}

int Student::getHealCost() const {
    if (name == "shujinkou" || hp > 0) return 0;
    int invested = 0;
    for (int i = 0; i <= level; ++i) {
        // Each level is cut to a whole number before it is added: 101 and 101 at a multiplier of
        // 0.5 give 50 + 50, so healing costs 50.
        invested += static_cast<int>(static_cast<float>(entryOrZero(parameter().cost, i)) * cost_multiplier);
    }
    return static_cast<int>(static_cast<float>(invested) / 2.f);
}
