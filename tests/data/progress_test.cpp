// Characters and levels, stage and chapter progress, stage results and the restore point.
#include "game_control_fixture.h"

namespace {

using engine::Value;

// Adds only the level table to the base fixture. Tests that depend on levels call loadLevelTable
// themselves; the others run without it. Most checks come in pairs, one through the GameControl
// getter and one on savedData(), so that memory and save file are held to the same result.
class ProgressTest : public GameControlTest {
  protected:
    // "umehara" with levels 0..4 and ascension stages opening at levels 2 and 4.
    void loadLevelTable() {
        // Each list is indexed by level, so five entries give a maximum level of 4. Because
        // nakamura has a row as well, the level 0 expected for that name later cannot be put down
        // to a missing table.
        writeAsset(
            "parameters/StudentParametersLevelUp.xml",
            "<s><name>umehara</name><range>0,0,0,0,0</range><speed>0,0,0,0,0</speed><power>0,0,0,0,0</power>"
            "<hp>0,0.1,0.2,0.3,0.4</hp><exp>0,10,20,30,40</exp><ascension_unlock>2,4</ascension_unlock></s>"
            "<s><name>nakamura</name><range>0,0</range><speed>0,0</speed><power>0,0</power><hp>0,1</hp>"
            "<exp>0,1</exp><ascension_unlock>0</ascension_unlock></s>");
        // The asset has to be written before this call, which reads the file into the level table.
        game()->loadStudentLevelParameters();
    }
};

// Four calls take the level from 0 to 4, the last index of the lists, and each returns true. The
// fifth is refused.
TEST_F(ProgressTest, LevelsRiseToTheMaximumAndStopThere) {
    loadLevelTable();
    GameControl* g = game();
    for (int level = 1; level <= 4; ++level) EXPECT_TRUE(g->levelUpCharacter("umehara")) << level;
    // Taken after the last successful step, so the comparison below shows that a refused level-up
    // leaves the saved data as it was.
    const engine::ValueMap fileBefore = savedData();
    EXPECT_FALSE(g->levelUpCharacter("umehara"));
    EXPECT_EQ(g->getCharacterCurrentExpLevel("umehara"), 4);
    EXPECT_EQ(savedData(), fileBefore);
    EXPECT_FALSE(g->levelUpCharacter("tsundere"));  // no level table
}

// The result is the number of ascension_unlock entries that are at most level + 1. With 2,4: level
// 0 gives 0, level 1 reaches the 2 and gives 1, level 2 still gives 1, and level 3 reaches the 4
// and gives 2.
TEST_F(ProgressTest, AscensionStagesOpenAtTheirLevelMinusOne) {
    loadLevelTable();
    struct Case {
        int level;
        int unlocked;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}}) {
        SCOPED_TRACE(c.level);
        // Setting the level directly in game_data keeps the cases independent of each other and of
        // levelUpCharacter.
        game()->game_data["character_levels"].asValueMap()["umehara"] = c.level;
        EXPECT_EQ(game()->getUnlockedAscensionLevel("umehara"), c.unlocked);
    }
}

TEST_F(ProgressTest, NakamuraAndGenericNeverHaveLevelsAndMaxLevelSwitchReadsTheMaximum) {
    loadLevelTable();
    // A stored level of 3 must still read as 0, so the name decides before the stored value does.
    game()->game_data["character_levels"].asValueMap()["nakamura"] = 3;
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("nakamura"), 0);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("generic"), 0);

    // With the switch on, the level comes from the table's maximum: nothing is stored for umehara
    // here, yet 4 is expected. The exception for nakamura still holds, and tennis, which has no
    // row in this table, reports 2 ascension stages.
    game()->devSetMaxLevel(true);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("umehara"), 4);
    EXPECT_EQ(game()->getCharacterCurrentExpLevel("nakamura"), 0);
    EXPECT_EQ(game()->getUnlockedAscensionLevel("tennis"), 2);
}

TEST_F(ProgressTest, CharactersUnlockOnceInOrder) {
    GameControl* g = game();
    g->unlockCharacter("hara");
    g->unlockCharacter("cute");
    // The repeated name must neither add a second entry nor move the first one.
    g->unlockCharacter("hara");
    EXPECT_EQ(g->getUnlockedCharacters(), (std::vector<std::string>{"hara", "cute"}));
    EXPECT_EQ(savedData().at("unlocked_characters"),
              Value(engine::ValueVector{Value("hara"), Value("cute")}));
    EXPECT_TRUE(g->isUnlockableCharacter("yanki"));
    EXPECT_FALSE(g->isUnlockableCharacter("nakamura"));
    EXPECT_FALSE(g->isUnlockableCharacter("generic"));
}

TEST_F(ProgressTest, AFirstClearStoresTheStarsAndRaisesTheLastStage) {
    GameControl* g = game();
    // A stage that was never cleared reads as clear_state 0 and logs a line; it is not a failure.
    EXPECT_EQ(g->getStageClearInfo("3時間目").clear_state, 0);
    EXPECT_TRUE(logged("Previous stage info for room '3時間目' not found."));

    // The return value names a newly unlocked character, so an empty character list gives an empty
    // string.
    EXPECT_EQ(g->setStageClearInfo(3, StageClearInfo{"3時間目", 3}, {}), "");
    EXPECT_EQ(g->getStageClearInfo("3時間目").clear_state, 3);
    EXPECT_EQ(g->getStageClearInfo("3時間目").course_id, "3時間目");
    EXPECT_EQ(g->getLastCompletedStage(), 3);
    // The course id is stored only as the map key, with clear_state alone inside. The course_id
    // checked above therefore has to be restored from the key.
    EXPECT_EQ(savedData().at("cleared_stages"),
              Value(engine::ValueMap{{"3時間目", engine::ValueMap{{"clear_state", 3}}}}));

    // Clearing stage 1 after stage 3 must not lower the last completed stage.
    g->setStageClearInfo(1, StageClearInfo{"1時間目", 5}, {});
    EXPECT_EQ(g->getLastCompletedStage(), 3);
}

TEST_F(ProgressTest, ClearingUnlocksOnlyTheNewCharactersAndNamesTheLast) {
    GameControl* g = game();
    g->unlockCharacter("umehara");
    // umehara is already unlocked, so tennis is the only new name and is the one returned. On the
    // second clear both are known and the result is empty.
    EXPECT_EQ(g->setStageClearInfo(1, StageClearInfo{"1時間目", 1}, {"umehara", "tennis"}), "tennis");
    EXPECT_EQ(g->getUnlockedCharacters(), (std::vector<std::string>{"umehara", "tennis"}));
    EXPECT_EQ(g->setStageClearInfo(1, StageClearInfo{"1時間目", 2}, {"umehara", "tennis"}), "");
}

// Unlike setStageClearInfo, unlockStage assigns the number as given: 4 after 6 leaves 4, in memory
// and in the file.
TEST_F(ProgressTest, UnlockStageStoresEvenALowerNumber) {
    game()->unlockStage(6);
    game()->unlockStage(4);
    EXPECT_EQ(game()->getLastCompletedStage(), 4);
    EXPECT_EQ(savedData().at("last_completed_stage"), Value(4));
}

TEST_F(ProgressTest, MangaProgressOnlyRises) {
    // Removing the key imitates a save without manga progress, which has to read as -1.
    game()->game_data.erase("last_completed_manga");
    EXPECT_EQ(game()->getLastCompletedManga(), -1);
    EXPECT_TRUE(game()->updateLastCompletedManga(3));
    EXPECT_FALSE(game()->updateLastCompletedManga(2));
    // An equal number is no progress either, so the update returns false.
    EXPECT_FALSE(game()->updateLastCompletedManga(3));
    EXPECT_EQ(game()->getLastCompletedManga(), 3);
}

TEST_F(ProgressTest, ADeletedRestorePointReadsAsNone) {
    GameControl* g = game();
    // A wave_number of -1 marks the absence of a restore point. Wave 0, used below, is a real one.
    EXPECT_EQ(g->loadRestoreInfo().wave_number, -1);
    // With nothing stored, deleting stays silent.
    g->deleteRestoreInfo();
    EXPECT_FALSE(logged("GameControl: Restore info deleted."));

    RestoreInfo point;
    point.course_id = "1時間目";
    point.wave_number = 0;
    g->saveRestoreInfo(point);
    EXPECT_TRUE(logged("GameControl: Restore info saved."));
    EXPECT_EQ(g->loadRestoreInfo().course_id, "1時間目");

    g->deleteRestoreInfo();
    EXPECT_TRUE(logged("GameControl: Restore info deleted."));
    // Drops the earlier lines so that the negative check sees only what the next load logs.
    lines_.clear();
    const RestoreInfo none = g->loadRestoreInfo();
    EXPECT_FALSE(loggedContaining("Restore info found"));
    EXPECT_EQ(none.wave_number, -1);
    EXPECT_TRUE(none.course_id.empty());
    EXPECT_EQ(none.cost_multiplier, 1.0f);
    // Deleting leaves the key in place with an empty map, so the loader has to treat an empty map
    // as no restore point.
    EXPECT_EQ(savedData().at("restore_info"), Value(engine::ValueMap()));
}

// Other readers of the save file (and older saves) rely on these key names and kinds.
TEST_F(ProgressTest, TheRestorePointIsStoredUnderItsFileKeysWithTheirKinds) {
    RestoreInfo point;
    point.course_id = "4時間目";
    point.wave_number = 3;
    point.current_cost = 60;
    point.nakamura_hp = 500;
    point.continue_used = true;
    point.shujinkou_fainted = true;
    point.cost_multiplier = 0.8f;
    point.students = {{"hara", 90, 1, 320.f, 448.5f}, {"cute", 15, 0, 96.f, 784.f}};
    game()->saveRestoreInfo(point);

    const engine::ValueMap stored = savedData().at("restore_info").asValueMap();
    // Seven plain values, the multiplier's key among the nine, plus the student list: the exact
    // size makes an extra key fail too.
    EXPECT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored.at("course_id"), Value("4時間目"));
    EXPECT_EQ(stored.at("wave_number"), Value(3));
    EXPECT_EQ(stored.at("current_cost"), Value(60));
    EXPECT_EQ(stored.at("nakamura_hp"), Value(500));
    EXPECT_EQ(stored.at("clear_state_continue_used"), Value(true));
    EXPECT_EQ(stored.at("clear_state_shujinkou_fainted"), Value(true));
    EXPECT_EQ(stored.at("clear_state_student_fainted"), Value(false));
    // Either floating kind is accepted, but an integer is not.
    const auto isReal = [](const Value& v) {
        return v.getType() == Value::Type::FLOAT || v.getType() == Value::Type::DOUBLE;
    };
    EXPECT_TRUE(isReal(stored.at("cost_multiplier")));
    EXPECT_EQ(stored.at("cost_multiplier").asFloat(), 0.8f);

    const engine::ValueVector& students = stored.at("students").asValueVector();
    ASSERT_EQ(students.size(), 2u);
    for (size_t i = 0; i < students.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::ValueMap& student = students[i].asValueMap();
        EXPECT_EQ(student.size(), 4u);
        EXPECT_EQ(student.at("name"), Value(point.students[i].name));
        EXPECT_EQ(student.at("hp"), Value(point.students[i].hp));
        EXPECT_EQ(student.at("ascension_level"), Value(point.students[i].ascension_level));
        const engine::ValueVector& location = student.at("location").asValueVector();
        // Stops the test before the two index reads below if the pair is incomplete. The order is
        // x, then y.
        ASSERT_EQ(location.size(), 2u);
        EXPECT_TRUE(isReal(location[0]) && isReal(location[1]));
        EXPECT_EQ(location[0].asFloat(), point.students[i].x);
        EXPECT_EQ(location[1].asFloat(), point.students[i].y);
    }
}

TEST_F(ProgressTest, AStudentWithAShortLocationReadsTheMissingCoordinatesAsZero) {
    // The location holds only x, and the entry also lacks an ascension_level. The map has no
    // cost_multiplier, so the 1.0 expected below is the default, not a stored value.
    game()->game_data["restore_info"] = engine::ValueMap{
        {"course_id", "2時間目"},
        {"wave_number", 1},
        {"students", engine::ValueVector{Value(engine::ValueMap{
                         {"name", "hara"}, {"hp", 10}, {"location", engine::ValueVector{Value(5.f)}}})}}};
    const RestoreInfo point = game()->loadRestoreInfo();
    ASSERT_EQ(point.students.size(), 1u);
    EXPECT_EQ(point.students[0].x, 5.f);
    EXPECT_EQ(point.students[0].y, 0.f);
    EXPECT_EQ(point.cost_multiplier, 1.0f);
}

}  // namespace
