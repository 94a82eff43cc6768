// What a level-up gives (the gains a player reads in the level-up box, and the perks) and which student
// the automatic level-up picks.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game_control_fixture.h"
#include "support/case_name.h"

namespace {

using Details = std::map<std::string, std::string>;

// The texts the gains are listed under.
const char* const kLanguageFile = R"({
  "level_up_box_stat_attack": "Attack",
  "level_up_box_stat_heal": "Healing",
  "level_up_box_stat_attack_speed": "Cooldown",
  "level_up_box_stat_range": "Range",
  "level_up_box_stat_hp": "HP",
  "perk_sig_sauer_unlocked": "Pistol unlocked!",
  "perk_ascension_one_unlocked": "First ascension unlocked!",
  "perk_ascension_two_unlocked": "Second ascension unlocked!"
})";

// Each list holds one value per stage, and the gains are worked out from the first. The records
// are later joined end to end with no enclosing root element.
std::string battleRecord(const std::string& name) {
    return "<student><name>" + name + "</name><image_name>" + name +
           "</image_name><range>100,120</range><attacktime>1,1</attacktime><cooltime>2,3</cooltime>"
           "<damage>40,90</damage><cost>5,10</cost><hp>400,900</hp></student>";
}

// List entries are indexed by level: entry 2 of exp is the price of going from 1 to 2. The hp list
// sets the maximum level, so three entries allow levels 0 to 2. All arguments are strings and
// power comes before speed here, though the record writes speed first; swapped arguments would
// still compile.
std::string levelRecord(const std::string& name, const std::string& power, const std::string& speed,
                        const std::string& range, const std::string& hp, const std::string& exp,
                        const std::string& ascension) {
    return "<student><name>" + name + "</name><range>" + range + "</range><speed>" + speed +
           "</speed><power>" + power + "</power><hp>" + hp + "</hp><exp>" + exp + "</exp><ascension_unlock>" +
           ascension + "</ascension_unlock></student>";
}

// Gains on the first-stage values (damage 40, cooldown 2 s, range 100, hp 400): binary fractions, so the
// truncated values are exact, and the cooldown steps of 0.1 a player reads as 0.200 s.
std::string gainsRecord(const std::string& name, const std::string& ascension) {
    // The entries are total fractions of the first-stage value, not steps: power 0.25 gives 40 +
    // 10 = 50 and 0.5 gives 40 + 20 = 60, so each level shows a gain of 10.
    return levelRecord(name, "0,0.25,0.5", "0,0.1,0.2", "0,0.5,0.5", "0,0.125,0.25", "0,100,250", ascension);
}

// No gains, seven levels: only perks show.
std::string perkRecord(const std::string& name, const std::string& ascension) {
    return levelRecord(name, "0", "0", "0", "0,0,0,0,0,0,0", "0,10,10,10,10,10,10", ascension);
}

// Prices by level: from 0 100, from 1 80, from 2 60, from 3 50, from 4 40, from 5 30; six levels.
std::string choiceRecord(const std::string& name) {
    // The ascension stage of 99 lies far above the six levels, so no ascension perk can open for
    // these students.
    return levelRecord(name, "0", "0", "0", "0,0,0,0,0,0,0", "0,100,80,60,50,40,30", "99");
}

class LevelUpInfoTest : public GameControlTest {
  protected:
    // The base creates the folders and writes a small language file, which is replaced here. Every
    // file must be in place before loadParameters reads the rules.
    void SetUp() override {
        GameControlTest::SetUp();
        writeAsset("parameters/Interface-en.json", kLanguageFile);
        std::string battle;
        // Only these three get a battle record. For the others each first-stage value reads as 0,
        // so they never show a stat gain.
        for (const char* name : {"umehara", "hara", "nakamura"}) battle += battleRecord(name);
        writeAsset("parameters/StudentParameters.xml", battle);
        writeAsset("parameters/StudentParametersLevelUp.xml",
                   gainsRecord("umehara", "99") + gainsRecord("hara", "99") + gainsRecord("nakamura", "99") +
                       perkRecord("tennis", "3,6") + perkRecord("miriota", "4") + choiceRecord("cute") +
                       choiceRecord("suibu") + choiceRecord("tsundere") + choiceRecord("yanki") +
                       choiceRecord("shujinkou") +
                       // Short lists and no battle record: the level tables end before her maximum.
                       levelRecord("kuro", "0,0.5", "0", "0", "0,0,0,0", "0,10", "99"));
        game()->loadParameters();
        // Lines logged while loading must not count in the tests.
        lines_.clear();
    }

    // Needs no experience: the choice cases raise their students before any is added. A refused
    // level-up ends the loop through the assertion instead of repeating forever, but it returns
    // only from this helper, not from the calling test.
    void raiseTo(const std::string& name, int level) {
        while (game()->getCharacterCurrentExpLevel(name) < level) ASSERT_TRUE(game()->levelUpCharacter(name));
    }
};

// An empty details map stands for a student at the maximum and also selects which log line the
// test expects.
struct GainsCase {
    const char* name;
    const char* student;
    int level;
    Details details;
};

// The parameter comes in through WithParamInterface because LevelUpInfoTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class LevelUpGainsTest : public LevelUpInfoTest, public ::testing::WithParamInterface<GainsCase> {};

TEST_P(LevelUpGainsTest, ListsTheChangedStatsUnderTheirNames) {
    const GainsCase& c = GetParam();
    raiseTo(c.student, c.level);
    // Drops what raising the student logged, so the line found below comes from reading the gains.
    lines_.clear();
    EXPECT_EQ(game()->getLevelUpInformation(c.student), c.details);
    if (c.details.empty()) {
        EXPECT_TRUE(logged("No level up gains, character already at max level."));
    } else {
        // The maximum of 2 is written into the expected text, so cases with gains must use
        // students made by gainsRecord.
        EXPECT_TRUE(logged("Retrieving level up gains from: " + std::string(c.student) + "(" +
                           std::to_string(c.level) + "/2)"));
    }
    EXPECT_EQ(game()->getCharacterCurrentExpLevel(c.student), c.level) << "reading the gains levels nobody";
}

INSTANTIATE_TEST_SUITE_P(
    Gains, LevelUpGainsTest,
    ::testing::Values(
        // Power 40 -> 50, cooldown 2.000 s -> 1.800 s, range 100 -> 150, hp 400 -> 450.
        GainsCase{"FirstLevel",
                  "umehara",
                  0,
                  {{"Attack", "+10"}, {"Cooldown", "-0.200s"}, {"Range", "+50"}, {"HP", "+50"}}},
        // Power 50 -> 60, 1.800 s -> 1.600 s, range stays 150 and is left out, hp 450 -> 500.
        GainsCase{"UnchangedStatLeftOut",
                  "umehara",
                  1,
                  {{"Attack", "+10"}, {"Cooldown", "-0.200s"}, {"HP", "+50"}}},
        GainsCase{"HealerHealsMore",
                  "hara",
                  0,
                  {{"Healing", "+10"}, {"Cooldown", "-0.200s"}, {"Range", "+50"}, {"HP", "+50"}}},
        GainsCase{"ClassRepresentativeHealsToo",
                  "nakamura",
                  0,
                  {{"Healing", "+10"}, {"Cooldown", "-0.200s"}, {"Range", "+50"}, {"HP", "+50"}}},
        GainsCase{"AtTheMaximum", "umehara", 2, {}}),
    velmora_test::caseName<GainsCase>);

// The level is the one the student has before levelling up; the perk belongs to the next.
struct PerkCase {
    const char* name;
    const char* student;
    int level;
    bool sigSauerBefore;
    const char* perk;  // "" for none
};

class LevelUpPerkTest : public LevelUpInfoTest, public ::testing::WithParamInterface<PerkCase> {};

// At most one perk is named, and the pistol goes before the ascension: for miriota at level 2 both
// would open on level 3, and the ascension shows only once the pistol is already hers.
TEST_P(LevelUpPerkTest, NamesThePerkTheLevelOpens) {
    const PerkCase& c = GetParam();
    raiseTo(c.student, c.level);
    if (c.sigSauerBefore) game()->unlockSigSauer();
    const Details details = game()->getLevelUpInformation(c.student);
    // perkRecord gives no stat gains, so the whole map is either the single PERK entry or empty.
    const Details expected = std::string(c.perk).empty() ? Details() : Details{{"PERK", c.perk}};
    EXPECT_EQ(details, expected);
}

INSTANTIATE_TEST_SUITE_P(Perks, LevelUpPerkTest,
                         ::testing::Values(
                             // Ascension stages at 3 and 6 open on reaching levels 2 and 5.
                             PerkCase{"FirstAscension", "tennis", 1, false, "First ascension unlocked!"},
                             PerkCase{"NothingOpens", "tennis", 2, false, ""},
                             PerkCase{"SecondAscension", "tennis", 4, false, "Second ascension unlocked!"},
                             PerkCase{"SigSauerFromTwoToThree", "miriota", 2, false, "Pistol unlocked!"},
                             // Her own ascension at 4 opens on the same level once the pistol is hers.
                             PerkCase{"SigSauerAlreadyHers", "miriota", 2, true, "First ascension unlocked!"},
                             PerkCase{"SigSauerNotBeforeLevelTwo", "miriota", 1, false, ""}),
                         velmora_test::caseName<PerkCase>);

// Reading the level-up information is not a pure query: when the pistol perk comes up, the same
// call unlocks the weapon and saves it.
TEST_F(LevelUpInfoTest, TheSigSauerPerkHandsHerTheWeaponAndSavesIt) {
    raiseTo("miriota", 2);
    ASSERT_FALSE(game()->isUnlockedSigSauer());
    // Called only for its effect; the returned map is not needed.
    game()->getLevelUpInformation("miriota");
    EXPECT_TRUE(game()->isUnlockedSigSauer());
    // Throws away every singleton and keeps the files, so the answer below can come only from the
    // save.
    restart();
    EXPECT_TRUE(game()->isUnlockedSigSauer()) << "the weapon is in the save file";
}

// Her hp list allows level 3, but power and exp stop at entry 1 and speed at entry 0. Going from 1
// to 2 therefore asks for entries that are absent.
TEST_F(LevelUpInfoTest, ListsEndingBeforeTheMaximumReadAsZeroAndAreLoggedOnce) {
    raiseTo("kuro", 1);
    lines_.clear();
    // No battle record: every first-stage value is 0, so no stat gains.
    EXPECT_EQ(game()->getLevelUpInformation("kuro"), Details());
    // The second read meets the same gaps; the counts of 1 below show that each was logged only
    // the first time.
    EXPECT_EQ(game()->getLevelUpInformation("kuro"), Details());
    for (const char* line : {"GameControl: kuro has no damage entry 0; it reads as 0",
                             "GameControl: kuro has no power entry 2; it reads as 0",
                             "GameControl: kuro has no speed entry 1; it reads as 0"}) {
        EXPECT_EQ(std::count(lines_.begin(), lines_.end(), line), 1) << line;
    }
    // Only unlocked students are considered for the automatic level-up.
    game()->unlockCharacter("kuro");
    // No experience has been added, yet a price of 0 is covered by a pool of 0, so she is chosen.
    EXPECT_EQ(game()->isLevelUpAvailableForAnyChar(), std::make_pair(std::string("kuro"), 0))
        << "the missing price of the level from 1 reads as 0";
    EXPECT_EQ(std::count(lines_.begin(), lines_.end(), "GameControl: kuro has no exp entry 2; it reads as 0"),
              1);

    // Reading the rules again forgets what was logged: a gap that is still there is logged anew.
    game()->loadParameters();
    // Cleared after the reload, so the single line counted below was written by the next read.
    lines_.clear();
    game()->getLevelUpInformation("kuro");
    EXPECT_EQ(
        std::count(lines_.begin(), lines_.end(), "GameControl: kuro has no damage entry 0; it reads as 0"),
        1);
}

// The price is what the chosen student pays for the next level. When nobody qualifies, the name is
// empty and the price is 999999.
struct ChoiceCase {
    const char* name;
    // Unlocked in this order, each at its level.
    std::vector<std::pair<const char*, int>> students;
    int experience;
    const char* chosen;
    int price;
};

class LevelUpChoiceTest : public LevelUpInfoTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The level decides, not the price: with 100 experience, suibu at level 1 for 80 beats cute at
// level 3 for 50. With 79 suibu is out of reach, so cute is picked.
TEST_P(LevelUpChoiceTest, PicksTheLowestLevelThatTheSharedExperiencePays) {
    const ChoiceCase& c = GetParam();
    // The order of unlocking settles ties: tsundere, unlocked first, wins over cute at the same
    // level, which an alphabetical order would reverse.
    for (const auto& [student, level] : c.students) {
        game()->unlockCharacter(student);
        raiseTo(student, level);
    }
    // Added after the raising, so the whole amount is there when the prices are compared; a price
    // equal to it is still affordable.
    ASSERT_TRUE(game()->addExperience(c.experience));
    EXPECT_EQ(game()->isLevelUpAvailableForAnyChar(), std::make_pair(std::string(c.chosen), c.price));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LevelUpChoiceTest,
    ::testing::Values(
        ChoiceCase{"LowestLevel", {{"cute", 3}, {"suibu", 1}}, 100, "suibu", 80},
        ChoiceCase{"FirstOnTies", {{"tsundere", 2}, {"cute", 2}, {"yanki", 2}}, 60, "tsundere", 60},
        ChoiceCase{"UnaffordableLowerLevelPassedOver", {{"suibu", 1}, {"cute", 3}}, 79, "cute", 50},
        ChoiceCase{"PriceEqualToTheExperience", {{"cute", 0}}, 100, "cute", 100},
        ChoiceCase{"MaximumPassedOver", {{"cute", 6}, {"yanki", 5}}, 1000, "yanki", 30},
        // The protagonist levels from his own pool.
        ChoiceCase{"ProtagonistPassedOver", {{"shujinkou", 0}, {"cute", 4}}, 100, "cute", 40},
        // The class representative never levels, even when some save lists her.
        ChoiceCase{"ClassRepresentativePassedOver", {{"nakamura", 0}, {"cute", 4}}, 100, "cute", 40},
        ChoiceCase{"NoneAffordable", {{"cute", 0}, {"suibu", 1}}, 79, "", 999999},
        ChoiceCase{"NoneUnlocked", {}, 1000, "", 999999}),
    velmora_test::caseName<ChoiceCase>);

}  // namespace
