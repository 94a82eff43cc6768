// GameControl: reading and writing the save file, and the first-run values.
//
// Only a save file that is truly absent is a first run. One that is there but cannot be read (no
// permission, an I/O error, too many open files, a folder in its place) may still hold the player's
// progress: it is left as it is and nothing is written over it for the rest of the process, the game
// going on in memory. One that can be read but is not a property-list dictionary is copied aside under a
// name no earlier copy holds before new data replaces it; when even that copy fails, it too is left as
// it is and never written over.
#include <utility>

#include "data/external_manager.h"
#include "data/game_control.h"
#include "data/save_keys.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/file_utils.h"

using namespace save_keys;

namespace {

// Beyond this many kept copies something else is wrong; the save is then left alone instead.
constexpr int kMaxKeptCopies = 1000;

bool isTaken(const std::string& path) {
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(path) || files->isDirectoryExist(path);
}

// "<save>.unreadable", then "<save>.unreadable.2", ".3"...: the first name nothing holds yet, or "".
std::string freeNameForKeptCopy(const std::string& path) {
    const std::string first = path + kUnreadableSuffix;
    if (!isTaken(first)) return first;
    for (int n = 2; n <= kMaxKeptCopies; ++n) {
        std::string candidate = first + "." + std::to_string(n);
        if (!isTaken(candidate)) return candidate;
    }
    return std::string();
}

}  // namespace

std::string GameControl::savePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

void GameControl::loadGameDataFile() {
    game_data.clear();
    const std::string path = savePath();
    std::string contents;
    std::string reason;
    engine::Value root;
    switch (engine::FileUtils::getInstance()->readPropertyList(path, engine::Value::Type::MAP, root,
                                                               &contents, &reason)) {
        case engine::PlistRead::ABSENT:
            return;
        case engine::PlistRead::UNREADABLE:
            engine::log(
                "GameControl: The save file '%s' exists but cannot be read (%s); it is left as it is "
                "and this session's progress is kept in memory only.",
                path.c_str(), reason.c_str());
            savingRefused_ = true;
            return;
        case engine::PlistRead::READ:
            game_data = std::move(root.asValueMap());
            return;
        case engine::PlistRead::NOT_A_PLIST:
        case engine::PlistRead::OTHER_ROOT:
            if (!keepUnreadableSaveAside(path, contents)) savingRefused_ = true;
            return;
    }
}

bool GameControl::keepUnreadableSaveAside(const std::string& path, const std::string& contents) const {
    const std::string keptPath = freeNameForKeptCopy(path);
    if (!keptPath.empty() && engine::FileUtils::getInstance()->writeStringToFile(contents, keptPath)) {
        engine::log("GameControl: The save file could not be read; it is kept as '%s' and new data starts.",
                    keptPath.c_str());
        return true;
    }
    engine::log(
        "GameControl: The save file '%s' could not be read nor kept aside; it is left as it is and "
        "this session's progress is kept in memory only.",
        path.c_str());
    return false;
}

bool GameControl::saveGameDataFile() {
    if (savingRefused_) {
        if (!refusalLogged_) {
            engine::log(
                "GameControl: Progress is not written to '%s': the save file there could not be read "
                "at launch and is not overwritten.",
                savePath().c_str());
            refusalLogged_ = true;
        }
        return false;
    }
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
    // The starting gift goes into the same write: a kill can then never leave a started game without it.
    changeItemCount("shujinkou_item", 2);
    changeItemCount("shujinkou_item_2", 2);
    changeExoticMatter(2);
    saveGameDataFile();
}
