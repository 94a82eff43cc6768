// GameControl: unlocked characters, experience levels and ascension unlocks.
#include <algorithm>

#include "data/game_control.h"
#include "data/record_lookup.h"
#include "data/save_keys.h"

using namespace save_keys;

namespace {

// The level getUnlockedAscensionLevel reports for any name while the maximum-level switch is on.
constexpr int kMaxAscensionLevel = 2;

// "nakamura" (the protected student) and "generic" (an empty seat) never gain levels.
bool hasNoLevels(const std::string& name) {
    return name == "nakamura" || name == "generic";
}

}  // namespace

bool GameControl::isUnlockableCharacter(const std::string& name) const {
    static const char* const kUnlockable[] = {"shujinkou", "umehara", "tennis",   "hara", "cute",
                                              "miriota",   "suibu",   "tsundere", "yanki"};
    // The range is an array of C strings, but name is a std::string, so the comparison is by
    // content and not by pointer.
    return std::find(std::begin(kUnlockable), std::end(kUnlockable), name) != std::end(kUnlockable);
}

bool GameControl::isUnlockedCharacter(const std::string& name) const {
    const std::vector<std::string> unlocked = getUnlockedCharacters();
    return std::find(unlocked.begin(), unlocked.end(), name) != unlocked.end();
}

void GameControl::unlockCharacter(const std::string& name) {
    // Returning early keeps each name in the list once and avoids a needless save.
    if (isUnlockedCharacter(name)) return;
    engine::Value& list = game_data[kUnlockedCharacters];
    // Indexing creates the entry when the key is absent, so the first unlock has to turn it into a
    // list before a name can be appended.
    if (list.getType() != engine::Value::Type::VECTOR) list = engine::ValueVector();
    list.asValueVector().push_back(name);
    saveGameDataFile();
}

std::vector<std::string> GameControl::getUnlockedCharacters() const {
    std::vector<std::string> names;
    const auto found = game_data.find(kUnlockedCharacters);
    if (found == game_data.end()) return names;
    // The names are copied in stored order, which is unlock order because unlockCharacter appends
    // at the end.
    for (const engine::Value& name : found->second.asValueVector()) names.push_back(name.asString());
    return names;
}

int GameControl::getCharacterCurrentExpLevel(const std::string& name) const {
    // Tested before the developer switch, so these two stay at level 0 even when all others report
    // their maximum.
    if (hasNoLevels(name)) return 0;
    if (devMaxLevel_) return getCharacterMaxExpLevel(name);
    const engine::ValueMap& levels = readMap(kCharacterLevels);
    const auto found = levels.find(name);
    return found == levels.end() ? 0 : found->second.asInt();
}

int GameControl::getCharacterMaxExpLevel(const std::string& name) const {
    return recordOf(GameControl::student_level_parameters, name).max_level;
}

bool GameControl::levelUpCharacter(const std::string& name) {
    const int current = getCharacterCurrentExpLevel(name);
    // With the maximum-level switch on, the current level equals the maximum, so the call ends
    // here and the saved level is left alone.
    if (current >= getCharacterMaxExpLevel(name)) return false;
    game_data[kCharacterLevels].asValueMap()[name] = current + 1;
    saveGameDataFile();
    return true;
}

int GameControl::getUnlockedAscensionLevel(const std::string& name) const {
    if (devMaxLevel_) return kMaxAscensionLevel;
    const int level = getCharacterCurrentExpLevel(name);
    const std::vector<int>& unlocks = recordOf(GameControl::student_level_parameters, name).ascension_unlock;
    // Saved levels start at 0 while the unlock levels are compared with level + 1. With unlocks at
    // 3 and 6, a saved level of 2 counts as 3 and gives 1, and a saved level of 5 gives 2.
    return static_cast<int>(std::count_if(unlocks.begin(), unlocks.end(),
                                          [level](int unlockLevel) { return unlockLevel <= level + 1; }));
}
