// Every write of the store by key name, read back from the file on disk: a misspelt key would still
// read back through the store's own getters, so only the file shows it.
#include <functional>
#include <ostream>

#include "game_control_fixture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

struct SavedKey {
    const char* name;
    std::function<void(GameControl*)> operation;
    std::vector<std::string> path;  // key, then the keys inside nested dictionaries
    Value expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SavedKey& c, std::ostream* os) {
    *os << c.name;
}

RestoreInfo restorePoint() {
    RestoreInfo point;
    point.course_id = "2時間目";
    point.wave_number = 1;
    point.current_cost = 30;
    point.nakamura_hp = 500;
    point.continue_used = true;
    point.shujinkou_fainted = true;
    point.student_fainted = true;
    point.cost_multiplier = 0.75f;
    point.students = {{"tennis", 85, 1, 208.5f, 448.f}};
    return point;
}

void saveRestorePoint(GameControl* g) {
    g->saveRestoreInfo(restorePoint());
}

// The value at path in the file, or null when some key on the way is absent.
Value valueAt(const ValueMap& file, const std::vector<std::string>& path) {
    const ValueMap* map = &file;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto found = map->find(path[i]);
        if (found == map->end()) return Value();
        if (i + 1 == path.size()) return found->second;
        if (found->second.getType() != Value::Type::MAP) return Value();
        map = &found->second.asValueMap();
    }
    return Value();
}

class SavedKeyTest : public GameControlTest, public ::testing::WithParamInterface<SavedKey> {};

TEST_P(SavedKeyTest, ReachesTheFileUnderItsName) {
    const SavedKey& c = GetParam();
    c.operation(game());
    EXPECT_EQ(valueAt(savedData(), c.path), c.expected);
}

const ValueVector kStudentsInFile{
    Value(ValueMap{{"name", Value("tennis")},
                   {"hp", Value(85)},
                   {"ascension_level", Value(1)},
                   {"location", Value(ValueVector{Value(208.5), Value(448.0)})}})};

INSTANTIATE_TEST_SUITE_P(
    Table, SavedKeyTest,
    ::testing::Values(
        SavedKey{"addGold", [](GameControl* g) { g->addGold(7); }, {"current_gold"}, Value(7)},
        SavedKey{"addExoticMatter", [](GameControl* g) { g->addExoticMatter(3); }, {"current_exotic_matter"},
                 Value(5)},
        SavedKey{"addEnergyDrinks", [](GameControl* g) { g->addEnergyDrinks(4); }, {"current_energy_drinks"},
                 Value(4)},
        SavedKey{"addExperience", [](GameControl* g) { g->addExperience(6); }, {"current_experience"},
                 Value(6)},
        SavedKey{"addExperienceTotal", [](GameControl* g) { g->addExperience(6); }, {"total_experience"},
                 Value(6)},
        SavedKey{"setCurrentShujinkouExperienceWithTheNextSave",
                 [](GameControl* g) {
                     g->setCurrentShujinkouExperience(40);
                     g->addGold(1);
                 },
                 {"current_shujinkou_experience"}, Value(40)},
        SavedKey{"addGloveDurability", [](GameControl* g) { g->addGloveDurability(3); },
                 {"current_glove_durability"}, Value(3)},
        SavedKey{"setContainedCost", [](GameControl* g) { g->setContainedCost(12); }, {"contained_cost"},
                 Value(12)},
        SavedKey{"addItems", [](GameControl* g) { g->addItems("tennis_item", 3); },
                 {"current_items", "tennis_item"}, Value(3)},
        SavedKey{"addItemsTimeSeed", [](GameControl* g) { g->addItems("time_seed", 2); },
                 {"current_energy_drinks"}, Value(2)},
        SavedKey{"addItemsGlove", [](GameControl* g) { g->addItems("glove", 2); }, {"current_glove_durability"},
                 Value(2)},
        SavedKey{"addItemsContainer", [](GameControl* g) { g->addItems("container", 1); },
                 {"unlocked_gear", "container"}, Value(true)},
        SavedKey{"addItemsContainerArrivesFull", [](GameControl* g) { g->addItems("container", 1); },
                 {"contained_cost"}, Value(20)},
        SavedKey{"unlockSigSauer", [](GameControl* g) { g->unlockSigSauer(); },
                 {"unlocked_gear", "miriota_sig_sauer"}, Value(true)},
        SavedKey{"unlockM27", [](GameControl* g) { g->unlockM27(); }, {"unlocked_gear", "miriota_m27"},
                 Value(true)},
        SavedKey{"unlockContainer", [](GameControl* g) { g->unlockContainer(); }, {"unlocked_gear", "container"},
                 Value(true)},
        SavedKey{"unlockAcceleration", [](GameControl* g) { g->unlockAcceleration(); },
                 {"unlocked_gear", "acceleration"}, Value(true)},
        SavedKey{"unlockCharacter", [](GameControl* g) { g->unlockCharacter("tennis"); },
                 {"unlocked_characters"}, Value(ValueVector{Value("tennis")})},
        SavedKey{"levelUpCharacter",
                 [](GameControl* g) {
                     GameControl::student_level_parameters["umehara"].max_level = 3;
                     g->levelUpCharacter("umehara");
                 },
                 {"character_levels", "umehara"}, Value(1)},
        SavedKey{"unlockStage", [](GameControl* g) { g->unlockStage(4); }, {"last_completed_stage"}, Value(4)},
        SavedKey{"updateLastCompletedManga", [](GameControl* g) { g->updateLastCompletedManga(2); },
                 {"last_completed_manga"}, Value(2)},
        SavedKey{"setStageClearInfo",
                 [](GameControl* g) { g->setStageClearInfo(3, StageClearInfo{"3時間目", 2}, {"hara"}); },
                 {"cleared_stages", "3時間目", "clear_state"}, Value(2)},
        SavedKey{"setStageClearInfoStage",
                 [](GameControl* g) { g->setStageClearInfo(3, StageClearInfo{"3時間目", 2}, {"hara"}); },
                 {"last_completed_stage"}, Value(3)},
        SavedKey{"setStageClearInfoCharacters",
                 [](GameControl* g) { g->setStageClearInfo(3, StageClearInfo{"3時間目", 2}, {"hara"}); },
                 {"unlocked_characters"}, Value(ValueVector{Value("hara")})},
        SavedKey{"saveRestoreInfoCourse", saveRestorePoint, {"restore_info", "course_id"}, Value("2時間目")},
        SavedKey{"saveRestoreInfoWave", saveRestorePoint, {"restore_info", "wave_number"}, Value(1)},
        SavedKey{"saveRestoreInfoCost", saveRestorePoint, {"restore_info", "current_cost"}, Value(30)},
        SavedKey{"saveRestoreInfoNakamura", saveRestorePoint, {"restore_info", "nakamura_hp"}, Value(500)},
        SavedKey{"saveRestoreInfoContinue", saveRestorePoint, {"restore_info", "clear_state_continue_used"},
                 Value(true)},
        SavedKey{"saveRestoreInfoShujinkouFainted", saveRestorePoint,
                 {"restore_info", "clear_state_shujinkou_fainted"}, Value(true)},
        SavedKey{"saveRestoreInfoStudentFainted", saveRestorePoint,
                 {"restore_info", "clear_state_student_fainted"}, Value(true)},
        SavedKey{"saveRestoreInfoMultiplier", saveRestorePoint, {"restore_info", "cost_multiplier"},
                 Value(0.75)},
        SavedKey{"saveRestoreInfoStudents", saveRestorePoint, {"restore_info", "students"},
                 Value(kStudentsInFile)},
        SavedKey{"deleteRestoreInfo",
                 [](GameControl* g) {
                     saveRestorePoint(g);
                     g->deleteRestoreInfo();
                 },
                 {"restore_info"}, Value(ValueMap{})},
        SavedKey{"setLastAbsoluteTime", [](GameControl* g) { g->setLastAbsoluteTime(1699999990.25); },
                 {"last_absolute_time"}, Value(1699999990.25)},
        SavedKey{"addStamina", [](GameControl* g) { g->addStamina(-2, false); }, {"current_time_seeds"},
                 Value(3)}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
