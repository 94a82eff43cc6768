// The units file: every element of a kind reaches its field, a repeated name replaces the earlier kind,
// and a file that does not parse, or a kind it lacks, makes no unit and says why.

#include <map>
#include <string>

#include "final_stage/final_stage_unit.h"
#include "final_stage/final_stage_unit_parameter.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

using UnitsFileTest = FinalUnitsTest;

// The same text is expected in the log after the broken file is read and must be absent after the
// mended one, so both checks follow one spelling.
constexpr const char* kParseError = "parse error at parameters/FinalStageParameters.xml";

// Calls the reader directly with a map of its own, so the fields can be checked without making a
// unit.
TEST_F(UnitsFileTest, EveryElementReachesItsFieldAndALaterKindOfTheSameNameReplacesTheEarlier) {
    launch({});
    // The first entry is tagged "whatever" and still counts as a kind: its missing elements are
    // logged below. The third entry carries the edge values: hp 0, an attack type past the last,
    // and empty text written once as an open and close pair and once as a self-closed element.
    writeFile(
        "parameters/FinalStageParameters.xml",
        "<units><whatever><name>tennis</name><hp>50</hp></whatever>"
        "<unit><name>tennis</name><hp>120</hp><can_move>-2</can_move><move_speed>1.25</move_speed>"
        "<attack_type>3</attack_type><attack_damage>30</attack_damage><attack_range>320.5</attack_range>"
        "<attack_cooldown>1.2</attack_cooldown><attack_sound_name>attack_tennis.mp3</attack_sound_name>"
        "<attack_projectile_name>tennis_0.png</attack_projectile_name>"
        "<attack_projectile_speed>14</attack_projectile_speed><skill_cost>3</skill_cost>"
        "<cost_value>60</cost_value></unit>"
        "<unit><name>funatsu</name><hp>0</hp><can_move>0</can_move><move_speed>0</move_speed>"
        "<attack_type>9</attack_type><attack_damage>0</attack_damage><attack_range>0</attack_range>"
        "<attack_cooldown>1</attack_cooldown><attack_sound_name></attack_sound_name>"
        "<attack_projectile_name/><attack_projectile_speed>0</attack_projectile_speed>"
        "<skill_cost>0</skill_cost><cost_value>0</cost_value></unit></units>");
    std::map<std::string, FinalStageUnitParameter> kinds;
    ASSERT_TRUE(readFinalStageUnitParameters(kinds));
    // Three entries but two names, since "tennis" appears twice.
    ASSERT_EQ(kinds.size(), 2u);

    const FinalStageUnitParameter& tennis = kinds.at("tennis");
    EXPECT_EQ(tennis.name, "tennis");
    EXPECT_EQ(tennis.hp, 120) << "the later kind of the name replaced the earlier";
    EXPECT_TRUE(tennis.can_move) << "any non-zero number moves";
    EXPECT_FLOAT_EQ(tennis.move_speed, 1.25f);
    EXPECT_EQ(tennis.attack_type, 3);
    EXPECT_EQ(tennis.attack_damage, 30);
    EXPECT_FLOAT_EQ(tennis.attack_range, 320.5f);
    EXPECT_FLOAT_EQ(tennis.attack_cooldown, 1.2f);
    EXPECT_EQ(tennis.attack_sound_name, "attack_tennis.mp3");
    EXPECT_EQ(tennis.attack_projectile_name, "tennis_0.png");
    EXPECT_FLOAT_EQ(tennis.attack_projectile_speed, 14.f);
    EXPECT_EQ(tennis.skill_cost, 3);
    EXPECT_EQ(tennis.cost_value, 60);

    const FinalStageUnitParameter& funatsu = kinds.at("funatsu");
    EXPECT_EQ(funatsu.hp, 1) << "a kind of no HP would divide its bar by zero";
    EXPECT_FALSE(funatsu.can_move);
    EXPECT_EQ(funatsu.attack_type, 4) << "an attack type past the last is clamped, and said";
    EXPECT_TRUE(
        logged("GameControl: 'parameters/FinalStageParameters.xml' element 'attack_type' value '9' is "
               "out of range; using 4."));
    // Both spellings of an empty element read as an empty string.
    EXPECT_EQ(funatsu.attack_sound_name, "");
    EXPECT_EQ(funatsu.attack_projectile_name, "");
    // The first "tennis" lacked most elements: each is named once in the log, and reads as nothing.
    EXPECT_TRUE(
        logged("GameControl: An entry of 'parameters/FinalStageParameters.xml' lacks the element "
               "'attack_damage'; it reads as empty. Complete the file."));
}

// The entry holds a name and nothing else. HP that reads as nothing is raised to 1, so a unit of
// level 2 gets 2 points, while damage has no such floor and stays 0.
TEST_F(UnitsFileTest, AKindWithoutHPHasOnePointAtEachLevel) {
    launch({unitKind("fighter")});
    writeFile("parameters/FinalStageParameters.xml", "<units><unit><name>fighter</name></unit></units>");
    // The table of kinds is static and shared by all units. Emptying it makes the next unit read
    // the file just written, not use kinds read earlier.
    FinalStageUnit::parameters.clear();
    FinalStageUnit* unit = ally("fighter", 400.f, 2);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getMaxHP(), 2);
    EXPECT_EQ(unit->getCurrentHP(), 2);
    EXPECT_EQ(unit->getAttackDamage(), 0);
}

TEST_F(UnitsFileTest, AFileThatDoesNotParseMakesNoUnitAndTheNextUnitReadsItAgain) {
    launch({});
    // The unit and units elements are left open, which makes the XML malformed.
    writeFile("parameters/FinalStageParameters.xml", "<units><unit><name>fighter</name>");
    FinalStageUnit::parameters.clear();
    EXPECT_EQ(ally("fighter", 400.f), nullptr);
    EXPECT_TRUE(logged(kParseError));
    // A failed read leaves the table empty, and that is what lets the next unit try the file
    // again.
    EXPECT_TRUE(FinalStageUnit::parameters.empty());

    // The table is not cleared here: the retry has to come from the unit's own code.
    writeUnits({unitKind("fighter")});
    // Without this the parse error of the first attempt would still be in the log and the check
    // for its absence would fail.
    app->clearLog();
    FinalStageUnit* unit = ally("fighter", 400.f);
    ASSERT_NE(unit, nullptr) << "the mended file is read by the next unit made";
    EXPECT_FALSE(logged(kParseError));
    EXPECT_EQ(unit->getMaxHP(), 100);
    EXPECT_EQ(FinalStageUnit::parameters.size(), 1u);
}

// The file itself is good here; just the requested name is absent from it.
TEST_F(UnitsFileTest, AKindTheFileLacksMakesNoUnitAndSaysWhich) {
    launch({unitKind("fighter")});
    EXPECT_EQ(enemy("ghost", 100.f), nullptr);
    EXPECT_TRUE(
        logged("FinalStageUnit: no kind 'ghost' in parameters/FinalStageParameters.xml; the unit is not "
               "made."));
    // The refused unit must not be left in the shared list of enemies.
    EXPECT_TRUE(FinalStageUnit::enemies.empty());
    // A refused name does not spoil the table for the kinds it does hold.
    EXPECT_NE(enemy("fighter", 100.f), nullptr);
}

}  // namespace
}  // namespace velmora_test
