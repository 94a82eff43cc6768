#include "data/game_control.h"

#include <utility>

#include "data/external_manager.h"
#include "data/save_keys.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/plist.h"
#include "services/engine/storage/user_default.h"

using namespace save_keys;

namespace {

GameControl* instance = nullptr;

}  // namespace

std::map<std::string, StudentParameter> GameControl::student_parameters;
std::map<std::string, StudentLevelParameter> GameControl::student_level_parameters;
std::map<std::string, StageRewards> GameControl::reward_parameters;

GameControl* GameControl::getInstance() {
    if (!instance) instance = new GameControl();
    return instance;
}

void GameControl::destroyInstance() {
    delete instance;
    instance = nullptr;
    student_parameters.clear();
    student_level_parameters.clear();
    reward_parameters.clear();
}

GameControl::GameControl()
    : goldDisplay_(100.f, "Interface/currency/gold_small.png", 1.f),
      exoticMatterDisplay_(45.f, "Interface/currency/exotic_matter_small.png", 1.f),
      energyDrinksDisplay_(45.f, "Interface/currency/time_seed_small.png", 3.f) {
    devStagesUnlocked_ = engine::UserDefault::getInstance()->getBoolForKey("dev_stagesUnlocked", false);
    loadGameConfigurationFile();
    loadGameDataFile();
    checkInitialSettings();
    updateStaminaValues();
}

std::string GameControl::savePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

void GameControl::loadGameDataFile() {
    game_data.clear();
    const std::string path = savePath();
    std::string contents;
    if (!engine::FileUtils::getInstance()->getContents(path, contents)) return;
    engine::Value root;
    if (engine::plist::parse(contents, root) && root.getType() == engine::Value::Type::MAP) {
        game_data = std::move(root.asValueMap());
        return;
    }
    preserveUnreadableSave(path, contents);
}

void GameControl::preserveUnreadableSave(const std::string& path, const std::string& contents) const {
    const std::string keptPath = path + kUnreadableSuffix;
    if (engine::FileUtils::getInstance()->writeStringToFile(contents, keptPath)) {
        engine::log("GameControl: The save file could not be read; it is kept as '%s' and new data starts.",
                    keptPath.c_str());
    } else {
        engine::log("GameControl: The save file could not be read nor kept aside; new data starts.");
    }
}

bool GameControl::saveGameDataFile() {
    return engine::FileUtils::getInstance()->writeValueMapToFile(game_data, savePath());
}

void GameControl::checkInitialSettings() {
    if (game_data.count(kGameStarted)) return;
    for (const char* key :
         {kLastCompletedStage, kLastCompletedManga, kCurrentExperience, kCurrentShujinkouExperience,
          kTotalExperience, kCurrentGold, kCurrentExoticMatter}) {
        game_data[key] = 0;
    }
    game_data[kCurrentTimeSeeds] = getMaxStamina();
    game_data[kLastAbsoluteTime] = ExternalManager::getInstance()->getAbsoluteTime();
    for (const char* key : {kClearedStages, kEquippedGear, kUnlockedGear, kCharacterLevels, kCurrentItems}) {
        game_data[key] = engine::ValueMap();
    }
    game_data[kGameStarted] = true;
    saveGameDataFile();

    addItems("shujinkou_item", 2);
    addItems("shujinkou_item_2", 2);
    addExoticMatter(2);
}

int GameControl::readInt(const std::string& key, int fallback) const {
    const auto found = game_data.find(key);
    return found == game_data.end() ? fallback : found->second.asInt();
}

const engine::ValueMap& GameControl::readMap(const std::string& key) const {
    static const engine::ValueMap empty;
    const auto found = game_data.find(key);
    return found == game_data.end() ? empty : found->second.asValueMap();
}

void GameControl::storeAndSave(const std::string& key, engine::Value value) {
    game_data[key] = std::move(value);
    saveGameDataFile();
}
