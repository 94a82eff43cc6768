#pragma once
// The single owner of the player's saved progress and of the rule values the scenes ask for.
//
// Save file: "game_info.plist" in the writable folder, kept in memory as `game_data` (read once, at
// creation) and rewritten whole, atomically, before every operation that changes it returns; the one
// exception is setCurrentShujinkouExperience, whose value reaches the file with the next save. The
// first-run values, starting gift included, are one write. Only an absent save file is a first run: one
// that is there but cannot be read is never written over (the game goes on in memory and says so in the
// log), and one that is not a valid property list is first kept aside as "game_info.plist.unreadable"
// (then ".unreadable.2", ".3"... beside earlier ones), so old progress is never silently lost.
//
// Operations whose names begin with add take a signed amount and return false, change nothing and log a
// line beginning "GameControl:" when the result would go below zero.
//
// Rules: Configuration.xml is read at creation and again by loadParameters(), which also reads the
// student, level-up, reward and profile files; Stamina.xml is read on every getStaminaCost call. A file
// that cannot be parsed logs its error line and leaves its values at their defaults (empty maps, the
// old configuration values, 0 at start).
//
// Stamina regenerates one point every getSecondsPerStamina() seconds of wall-clock time (the engine's
// clock, through ExternalManager) up to getMaxStamina(), also while the game is not running; without a
// positive period nothing regenerates.
//
// The currency panels and the stamina bar are built on first request and retained; scenes attach them
// and detach them (removeStoreDisplays, removeStaminaBar) without destroying them.
//
// Main thread only.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/currency_display.h"
#include "data/record_lookup.h"
#include "data/restore_info.h"
#include "data/stage_clear_info.h"
#include "data/stage_rewards.h"
#include "data/stamina_bar.h"
#include "data/student_level_parameter.h"
#include "data/student_parameter.h"
#include "data/student_profile.h"
#include "services/engine/core/value.h"

namespace engine {
class Layout;
class Node;
}  // namespace engine

class GameControl {
  public:
    static GameControl* getInstance();
    // Frees the instance and empties the rules maps, so the next getInstance() starts like a new launch
    // over the same files. For tests.
    static void destroyInstance();

    // Save file.
    void loadGameDataFile();
    bool saveGameDataFile();
    void checkInitialSettings();

    // Rules files.
    void loadParameters();
    void loadGameConfigurationFile();
    void loadStudentParameters();
    void loadStudentLevelParameters();
    void loadRewardParameters();
    void loadStudentProfileParameters();
    int getStaminaCost(const std::string& courseId);

    // Rule values of Configuration.xml.
    int getContinueCost() const { return continueCost_; }
    int getStageUnlockCost() const { return stageUnlockCost_; }
    int getContainerCapacity() const { return containerCapacity_; }
    int getDurabilityPerGlove() const { return durabilityPerGlove_; }
    int getStartingGold() const { return startingGold_; }
    float getGloveCostReduction() const { return gloveCostReduction_; }
    int getDailyFreeStamina() const { return dailyFreeStamina_; }
    int getMaxStamina() const { return maxStamina_; }
    int getSecondsPerStamina() const { return secondsPerStamina_; }
    float getReplayExperienceMultiplier() const { return replayExperienceMultiplier_; }

    // Currencies.
    int getCurrentGold() const;
    bool addGold(int amount);
    int getCurrentExoticMatter() const;
    bool addExoticMatter(int amount);
    int getCurrentEnergyDrinks() const;
    bool addEnergyDrinks(int amount);
    int getCurrentExperience() const;
    int getTotalExperience() const;
    // A gain also raises the total; spending never lowers it.
    bool addExperience(int amount);
    int getCurrentShujinkouExperience() const;
    // In memory only; the next save of any other change writes it.
    void setCurrentShujinkouExperience(int value);
    int getGloveDurability() const;
    bool addGloveDurability(int amount);
    int getContainedCost() const;
    // Stores the value clamped to 0..getContainerCapacity().
    void setContainedCost(int value);

    // Items: the special names route to their currency or gear ("exotic_matter", "gold", "time_seed",
    // "glove", "sig_sauer", "m27", "container", "acceleration"); any other name is an inventory count.
    int getCurrentItems(const std::string& name) const;
    bool addItems(const std::string& name, int amount);

    // Gear.
    bool isUnlockedSigSauer() const;
    void unlockSigSauer();
    bool isUnlockedM27() const;
    void unlockM27();
    bool isUnlockedContainer() const;
    void unlockContainer();
    bool isUnlockedAcceleration() const;
    void unlockAcceleration();

    // Characters.
    bool isUnlockableCharacter(const std::string& name) const;
    bool isUnlockedCharacter(const std::string& name) const;
    void unlockCharacter(const std::string& name);
    std::vector<std::string> getUnlockedCharacters() const;
    int getCharacterCurrentExpLevel(const std::string& name) const;
    int getCharacterMaxExpLevel(const std::string& name) const;
    // Raises the level by one unless it is at the maximum; spends nothing.
    bool levelUpCharacter(const std::string& name);
    int getUnlockedAscensionLevel(const std::string& name) const;
    // What the next level-up of `name` gives, taken before levelUpCharacter: localized stat name ->
    // printed gain ("+%i", cooldown "-%.3fs"), and "PERK" -> the text of an opened ascension stage or of
    // miriota's Sig Sauer, which her level 2 -> 3 hands over at once (this call unlocks it). Empty at the
    // maximum level.
    std::map<std::string, std::string> getLevelUpInformation(const std::string& name);
    // The unlocked student paid from the shared experience (not the protagonist) with the lowest level
    // whose next level the experience pays for, the first in unlock order on ties, and that price;
    // "" and kNoLevelUpPrice when there is none.
    std::pair<std::string, int> isLevelUpAvailableForAnyChar() const;
    static constexpr int kNoLevelUpPrice = 999999;

    // Currency displays.
    engine::Layout* getGoldLayout();
    engine::Layout* getExoticMatterLayout();
    engine::Layout* getEnergyDrinksLayout();
    void addStoreDisplays(engine::Node* node);
    void removeStoreDisplays();
    void updateGoldCounter();
    void updateExoticMatterCounter();
    void updateEnergyDrinksCounter();

    // Developer switches.
    bool devIsFreePlay() const { return devFreePlay_; }
    void devSetFreePlay(bool on) { devFreePlay_ = on; }
    bool devIsStagesUnlocked() const { return devStagesUnlocked_; }
    void devSetStagesUnlocked(bool on) { devStagesUnlocked_ = on; }
    bool devIsMaxLevel() const { return devMaxLevel_; }
    void devSetMaxLevel(bool on) { devMaxLevel_ = on; }
    bool devShowZombieRange() const { return devShowZombieRange_; }
    void devSetShowZombieRange(bool on) { devShowZombieRange_ = on; }

    // Stage progress.
    int getLastCompletedStage() const;
    // Stores n even when it is lower than the stored value.
    void unlockStage(int n);
    int getLastCompletedManga() const;
    // True when n was higher than the stored chapter and was stored.
    bool updateLastCompletedManga(int n);
    StageClearInfo getStageClearInfo(const std::string& courseId) const;
    // Stores the stage's result, raises the last completed stage to `stageNumber`, unlocks the new ones of
    // `characters`; returns the last newly unlocked name, or "" when none was new.
    std::string setStageClearInfo(int stageNumber, const StageClearInfo& info,
                                  const std::vector<std::string>& characters);

    // Restore point.
    void saveRestoreInfo(const RestoreInfo& info);
    RestoreInfo loadRestoreInfo() const;
    void deleteRestoreInfo();

    // Stamina.
    int getCurrentStamina() const;
    double getLastAbsoluteTime() const;
    void setLastAbsoluteTime(double seconds);
    bool addStamina(int amount, bool allowAboveMax);
    void updateStaminaValues();
    void updateStaminaTimer(float dt);
    engine::Layout* getStaminaBar();
    void removeStaminaBar();
    bool hasEnoughStaminaForStage(const std::string& courseId);
    // Whether the stage may start: enough stamina for it, or the free-play switch on.
    bool mayStartStage(const std::string& courseId);

    // Profile texts of the current language, by character key.
    RecordsByKey<StudentProfile> student_profiles;
    // The in-memory save file.
    engine::ValueMap game_data;

    static RecordsByKey<StudentParameter> student_parameters;
    static RecordsByKey<StudentLevelParameter> student_level_parameters;
    static RecordsByKey<StageRewards> reward_parameters;
    // Changes whenever the student tables above are rebuilt or emptied (their entries may then have moved),
    // so a record found in them may be kept until it changes or an entry is added. Entries are otherwise
    // changed in place, never erased one by one.
    static unsigned long long studentTablesVersion() { return student_tables_version; }

    GameControl(const GameControl&) = delete;
    GameControl& operator=(const GameControl&) = delete;

  private:
    static unsigned long long student_tables_version;
    GameControl();

    int readInt(const std::string& key, int fallback = 0) const;
    const engine::ValueMap& readMap(const std::string& key) const;
    void storeAndSave(const std::string& key, engine::Value value);
    // The shared rule of the add operations on one integer key: changeCounter in memory only,
    // addToCounter saving too.
    bool changeCounter(const std::string& key, int amount, const char* refusal);
    bool addToCounter(const std::string& key, int amount, const char* refusal);
    // addExoticMatter and the inventory part of addItems, in memory only.
    bool changeExoticMatter(int amount);
    bool changeItemCount(const std::string& name, int amount);
    bool isGearUnlocked(const char* key) const;
    void unlockGear(const char* key, const char* logLine);
    // False when no copy could be made; the save file must then not be written over.
    bool keepUnreadableSaveAside(const std::string& path, const std::string& contents) const;
    void restartStaminaPeriod();
    // True when a positive period is configured; otherwise logs why nothing regenerates, once per
    // configured value.
    bool hasStaminaPeriod();
    std::string savePath() const;

    int continueCost_ = 0;
    int stageUnlockCost_ = 0;
    int containerCapacity_ = 0;
    int durabilityPerGlove_ = 0;
    int startingGold_ = 0;
    float gloveCostReduction_ = 0.f;
    int dailyFreeStamina_ = 0;
    int maxStamina_ = 0;
    int secondsPerStamina_ = 0;
    float replayExperienceMultiplier_ = 0.f;

    bool devFreePlay_ = false;
    bool devStagesUnlocked_ = false;
    bool devMaxLevel_ = false;
    bool devShowZombieRange_ = false;

    CurrencyDisplay goldDisplay_;
    CurrencyDisplay exoticMatterDisplay_;
    CurrencyDisplay energyDrinksDisplay_;
    StaminaBar staminaBar_;
    double staminaCountdown_ = 0.0;
    // The unusable period last reported, so the per-frame timer says it only once.
    std::optional<int> reportedStaminaPeriod_;

    // Set when the save file on disk could not be read at launch: it is then never written over.
    bool savingRefused_ = false;
    bool refusalLogged_ = false;
};
