/*
 * Names the save file and the keys its values are stored under, so that the code using them shares
 * one spelling. The strings are the format on disk: after a change to one, a value saved under the
 * old key is no longer found by the new one.
 */
#pragma once
// The keys of the save file "game_info.plist".

namespace save_keys {

constexpr const char* kFileName = "game_info.plist";
// Begins with its own dot, so it joins onto a complete file name: after kFileName it gives
// "game_info.plist.unreadable".
constexpr const char* kUnreadableSuffix = ".unreadable";

constexpr const char* kGameStarted = "game_started";
constexpr const char* kLastCompletedStage = "last_completed_stage";
constexpr const char* kLastCompletedManga = "last_completed_manga";
constexpr const char* kCurrentExperience = "current_experience";
constexpr const char* kCurrentShujinkouExperience = "current_shujinkou_experience";
constexpr const char* kTotalExperience = "total_experience";
constexpr const char* kCurrentGold = "current_gold";
constexpr const char* kCurrentExoticMatter = "current_exotic_matter";
constexpr const char* kCurrentTimeSeeds = "current_time_seeds";
constexpr const char* kLastAbsoluteTime = "last_absolute_time";
constexpr const char* kClearedStages = "cleared_stages";
constexpr const char* kClearState = "clear_state";
constexpr const char* kEquippedGear = "equipped_gear";
constexpr const char* kUnlockedGear = "unlocked_gear";
constexpr const char* kCharacterLevels = "character_levels";
constexpr const char* kCurrentItems = "current_items";
constexpr const char* kCurrentEnergyDrinks = "current_energy_drinks";
constexpr const char* kCurrentGloveDurability = "current_glove_durability";
constexpr const char* kContainedCost = "contained_cost";
constexpr const char* kUnlockedCharacters = "unlocked_characters";
constexpr const char* kRestoreInfo = "restore_info";

}  // namespace save_keys
