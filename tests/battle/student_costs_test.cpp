// What upgrading, placing, selling and healing a student cost.

#include <gtest/gtest.h>

#include <functional>

#include "battle/student.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// The fighter's costs per stage are 50, 80 and 120.
struct CostCase {
    // Used by caseName to label the case, so it has to be unique within the suite and use only
    // characters googletest accepts in test names.
    const char* name;
    const char* student;
    int level;
    bool fixed;
    bool fainted;
    // Held in a static of Student while the cost is read. At 0.75 a next stage of 120 costs 90 and
    // a copy of 50 costs 37, the half point being cut off.
    float multiplier;
    int unlockedAscensions;
    // The cost under test is picked by the case, so one test body serves all four getters.
    std::function<int(const Student*)> cost;
    int expected;
};

const auto upgrade = [](const Student* s) { return s->getUpgradeCost(); };
const auto copy = [](const Student* s) { return s->getCopyCost(); };
const auto sell = [](const Student* s) { return s->getSellCost(); };
const auto heal = [](const Student* s) { return s->getHealCost(); };

class StudentCost : public BattleUnitsTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(StudentCost, IsWhatThePlayerPays) {
    const CostCase& c = GetParam();
    // Ascension stages open at these experience levels; the student stands at level 5.
    StudentLevelParameter levels;
    levels.hp = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    levels.max_level = 5;
    // A threshold of 6 counts as reached after the five level-ups below and 50 does not, so the
    // second entry alone decides between two open stages and one. With none wanted, both entries
    // move out of reach.
    levels.ascension_unlock = {1, c.unlockedAscensions >= 2 ? 6 : 50};
    if (c.unlockedAscensions == 0) levels.ascension_unlock = {50, 60};
    GameControl::student_level_parameters[c.student] = levels;
    GameControl::getInstance()->devSetMaxLevel(false);
    for (int i = 0; i < 5; ++i) GameControl::getInstance()->levelUpCharacter(c.student);
    // Checks the set-up itself: with another number of open stages, the upgrade cases would expect
    // the wrong cost.
    ASSERT_EQ(GameControl::getInstance()->getUnlockedAscensionLevel(c.student), c.unlockedAscensions);

    // Shared by all students, so each case sets it and no value is carried over from the case
    // before.
    Student::cost_multiplier = c.multiplier;
    Student* student = seat(c.student, {2.f, 2.f}, c.level, c.fixed);
    ASSERT_NE(student, nullptr);
    if (c.fainted) student->setHP(0, false);
    EXPECT_EQ(c.cost(student), c.expected);
}

// By the last stage 50 + 80 + 120 = 250 have been invested. Selling then gives 200, unchanged by a
// multiplier of 0.5, and 40 once fainted. Healing matches half the investment: 130 gives 65 at the
// middle stage, and 250 at 0.75 gives 93.75, cut to 93.
INSTANTIATE_TEST_SUITE_P(
    Costs, StudentCost,
    ::testing::Values(
        CostCase{"upgrade_to_the_next_stage", "umehara", 0, false, false, 1.f, 2, upgrade, 80},
        CostCase{"upgrade_with_a_glove_charge", "umehara", 1, false, false, 0.75f, 2, upgrade, 90},
        CostCase{"upgrade_at_the_last_stage", "umehara", 2, false, false, 1.f, 2, upgrade, 0},
        CostCase{"upgrade_not_unlocked", "umehara", 1, false, false, 1.f, 1, upgrade, 0},
        CostCase{"upgrade_nothing_unlocked", "umehara", 0, false, false, 1.f, 0, upgrade, 0},
        CostCase{"copy", "umehara", 2, false, false, 1.f, 2, copy, 50},
        CostCase{"copy_with_a_glove_charge", "umehara", 0, false, false, 0.75f, 2, copy, 37},
        CostCase{"sell_pays_back_most_of_the_investment", "umehara", 2, false, false, 0.5f, 2, sell, 200},
        CostCase{"sell_a_fainted_student", "umehara", 2, false, true, 1.f, 2, sell, 40},
        CostCase{"sell_a_fixed_student", "umehara", 1, true, false, 1.f, 2, sell, 0},
        CostCase{"heal_a_healthy_student", "umehara", 1, false, false, 1.f, 2, heal, 0},
        CostCase{"heal_a_fainted_student", "umehara", 1, false, true, 1.f, 2, heal, 65},
        CostCase{"heal_with_a_glove_charge", "umehara", 2, false, true, 0.75f, 2, heal, 93},
        CostCase{"heal_the_protagonist", "shujinkou", 1, false, true, 1.f, 2, heal, 0}),
    caseName<CostCase>);

}  // namespace
}  // namespace velmora_test
