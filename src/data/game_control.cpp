/*
 * Creates and destroys the single GameControl and gives its other methods their access to the
 * saved values. Reads go through readInt and readMap, which tolerate absent keys, while
 * storeAndSave changes one key and writes the file.
 */
#include "data/game_control.h"

#include <utility>

#include "services/engine/storage/user_default.h"

namespace {

GameControl* instance = nullptr;

}  // namespace

RecordsByKey<StudentParameter> GameControl::student_parameters;
RecordsByKey<StudentLevelParameter> GameControl::student_level_parameters;
RecordsByKey<StageRewards> GameControl::reward_parameters;
unsigned long long GameControl::student_tables_version = 0;

GameControl* GameControl::getInstance() {
    if (!instance) instance = new GameControl();
    return instance;
}

void GameControl::destroyInstance() {
    delete instance;
    instance = nullptr;
    student_parameters.clear();
    student_level_parameters.clear();
    // The tables are static and outlive the instance, so they are emptied by hand, and the new
    // version tells holders of found records to look them up again.
    ++student_tables_version;
    reward_parameters.clear();
}

GameControl::GameControl()
    : goldDisplay_(100.f, "Interface/currency/gold_small.png", 1.f),
      exoticMatterDisplay_(45.f, "Interface/currency/exotic_matter_small.png", 1.f),
      energyDrinksDisplay_(45.f, "Interface/currency/time_seed_small.png", 3.f) {
    devStagesUnlocked_ = engine::UserDefault::getInstance()->getBoolForKey("dev_stagesUnlocked", false);
    // The rule values and the save must both be loaded before the steps below work on them.
    loadGameConfigurationFile();
    loadGameDataFile();
    checkInitialSettings();
    updateStaminaValues();
}

int GameControl::readInt(const std::string& key, int fallback) const {
    const auto found = game_data.find(key);
    return found == game_data.end() ? fallback : found->second.asInt();
}

const engine::ValueMap& GameControl::readMap(const std::string& key) const {
    // Static, so the returned reference stays valid after the call.
    static const engine::ValueMap empty;
    const auto found = game_data.find(key);
    return found == game_data.end() ? empty : found->second.asValueMap();
}

void GameControl::storeAndSave(const std::string& key, engine::Value value) {
    game_data[key] = std::move(value);
    saveGameDataFile();
}
