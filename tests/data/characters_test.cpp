// Characters: which ones can be unlocked, the unlocked list, experience levels and ascension unlocks.
#include "game_control_fixture.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Runs the character rules of GameControl through the game() instance of the base fixture,
// comparing what it returns with what reached the save file. Cases about levels first call
// loadLevelTables, which writes a small table as an asset and has the game load it; students
// outside that table serve as the case without levels. To find out whether a call saved, a case
// changes one value in memory with markUnsavedChange, makes the call, and asks savedSinceMark if
// the value is in the file.
class CharactersTest : public GameControlTest {
  protected:
    // "umehara" has levels 0 to 3 and ascension stages opening at levels 0 and 2; "nakamura" has a table
    // too, so its fixed level 0 is not just a missing entry.
    void loadLevelTables() {
        // The lists have one entry per level including level 0, so four entries give umehara a
        // maximum of 3 and two give nakamura a maximum of 1.
        writeAsset("parameters/StudentParametersLevelUp.xml",
                   "<student><name>umehara</name><range>0,0,0,0</range><speed>0,0,0,0</speed>"
                   "<power>0,0,0,0</power><hp>0,0.1,0.2,0.3</hp><exp>0,10,20,30</exp>"
                   "<ascension_unlock>0,2</ascension_unlock></student>"
                   "<student><name>nakamura</name><range>0,0</range><speed>0,0</speed><power>0,0</power>"
                   "<hp>0,0.5</hp><exp>0,10</exp><ascension_unlock>0</ascension_unlock></student>");
        game()->loadStudentLevelParameters();
    }

    // A change only in memory: it reaches the file with the next save, so it shows whether one happened.
    void markUnsavedChange() { game()->setCurrentShujinkouExperience(99); }
    // Means something only after markUnsavedChange, and only while the file did not hold 99
    // already.
    bool savedSinceMark() const { return savedData().at("current_shujinkou_experience") == Value(99); }
};

TEST_F(CharactersTest, OnlyTheNineClassmatesCanBeUnlocked) {
    for (const char* name :
         {"shujinkou", "umehara", "tennis", "hara", "cute", "miriota", "suibu", "tsundere", "yanki"}) {
        EXPECT_TRUE(game()->isUnlockableCharacter(name)) << name;
    }
    // The empty name and the capital in Umehara show that the name has to match exactly.
    for (const char* name : {"nakamura", "generic", "teacher", "", "Umehara"}) {
        EXPECT_FALSE(game()->isUnlockableCharacter(name)) << name;
    }
}

TEST_F(CharactersTest, UnlockedCharactersKeepTheirOrderAndAreListedOnce) {
    EXPECT_FALSE(game()->isUnlockedCharacter("tennis"));
    game()->unlockCharacter("tennis");
    game()->unlockCharacter("hara");
    EXPECT_TRUE(game()->isUnlockedCharacter("tennis"));
    // The file is read with no save requested by the test, so unlocking has to save by itself, and
    // in the order of unlocking.
    EXPECT_EQ(savedData().at("unlocked_characters"),
              Value(engine::ValueVector{Value("tennis"), Value("hara")}));

    // Unlocking tennis again must neither save nor add a second entry.
    markUnsavedChange();
    game()->unlockCharacter("tennis");
    EXPECT_FALSE(savedSinceMark());
    EXPECT_EQ(game()->getUnlockedCharacters(), (std::vector<std::string>{"tennis", "hara"}));
}

TEST_F(CharactersTest, LevelsRiseOneAtATimeUpToTheMaximumWithoutSpending) {
    loadLevelTables();
    // Five is less than each price above level 0 in the table (10, 20, 30), yet every level-up
    // below succeeds and the five remain. Paying is therefore up to the caller of
    // levelUpCharacter.
    game()->addExperience(5);
    EXPECT_EQ(game()->getCharacterMaxExpLevel("umehara"), 3);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("umehara"), 0);
    for (int level = 1; level <= 3; ++level) {
        EXPECT_TRUE(game()->levelUpCharacter("umehara"));
        EXPECT_EQ(game()->getCharacterCurrentExpLevel("umehara"), level);
    }
    EXPECT_EQ(savedData().at("character_levels"), Value(ValueMap{{"umehara", 3}}));
    EXPECT_EQ(game()->getCurrentExperience(), 5);

    // At the maximum the call is refused and writes nothing.
    markUnsavedChange();
    EXPECT_FALSE(game()->levelUpCharacter("umehara"));
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("umehara"), 3);
    EXPECT_FALSE(savedSinceMark());

    // Without a level table there is no level to reach.
    EXPECT_FALSE(game()->levelUpCharacter("hara"));
}

TEST_F(CharactersTest, TheClassRepresentativeAndEmptySeatsAreAlwaysLevelZero) {
    loadLevelTables();
    // Written straight into the game data, past levelUpCharacter, so that a stored level exists
    // and the 0 read back cannot come from a missing entry.
    game()->game_data["character_levels"].asValueMap()["nakamura"] = 4;
    game()->game_data["character_levels"].asValueMap()["generic"] = 2;
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("nakamura"), 0);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("generic"), 0);
    game()->devSetMaxLevel(true);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("nakamura"), 0);
}

TEST_F(CharactersTest, AscensionStagesOpenOneLevelAhead) {
    loadLevelTables();
    const int expected[] = {1, 2, 2, 2};  // unlock levels 0 and 2 against level + 1
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Read before levelling. At level 0 only the stage at 0 is within 0 + 1, which gives 1; at
        // level 1 the stage at 2 is within 1 + 1, which gives 2. The level-up of the last round is
        // refused and changes nothing.
        EXPECT_EQ(game()->getUnlockedAscensionLevel("umehara"), expected[level]);
        game()->levelUpCharacter("umehara");
    }
    EXPECT_EQ(game()->getUnlockedAscensionLevel("hara"), 0);
}

TEST_F(CharactersTest, TheMaxLevelSwitchShowsEveryoneAtTheirMaximum) {
    loadLevelTables();
    game()->devSetMaxLevel(true);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("umehara"), 3);
    EXPECT_EQ(game()->getUnlockedAscensionLevel("umehara"), 2);
    // Hara has no level table here and had 0 stages in the case above, but the switch gives 2 all
    // the same.
    EXPECT_EQ(game()->getUnlockedAscensionLevel("hara"), 2);
    // Refused because the level being shown is already the maximum. The stored level is untouched,
    // so turning the switch off brings back 0.
    EXPECT_FALSE(game()->levelUpCharacter("umehara"));
    game()->devSetMaxLevel(false);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("umehara"), 0);
}

}  // namespace
