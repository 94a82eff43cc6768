// GameControl: currencies, glove and container, items and gear.
#include <algorithm>
#include <limits>

#include "data/game_control.h"
#include "data/save_keys.h"
#include "services/engine/core/log.h"

using namespace save_keys;

namespace {

// Counts have no upper limit but must stay ints.
int clampToInt(long long value) {
    // Only the upper end is limited here; the callers turn away a negative result before they
    // store a count.
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

constexpr const char* kNotEnoughExoticMatter = "GameControl: Not enough Exotic Matter to spend.";

}  // namespace

// Checks and stores a change without saving, so a caller can put several changes into one write.
// With 5 stored, -5 leaves 0, while -7 logs the refusal, returns false and leaves 5.
bool GameControl::changeCounter(const std::string& key, int amount, const char* refusal) {
    // The sum is made in long long because an int would overflow near its limit: 2147483647 plus 1
    // is held exactly here and then stored as 2147483647.
    const long long next = static_cast<long long>(readInt(key)) + amount;
    if (next < 0) {
        engine::log("%s", refusal);
        return false;
    }
    game_data[key] = clampToInt(next);
    return true;
}

bool GameControl::addToCounter(const std::string& key, int amount, const char* refusal) {
    // A refused change returns before the save, so the file is not rewritten for nothing.
    if (!changeCounter(key, amount, refusal)) return false;
    saveGameDataFile();
    return true;
}

int GameControl::getCurrentGold() const {
    return readInt(kCurrentGold);
}

bool GameControl::addGold(int amount) {
    if (!addToCounter(kCurrentGold, amount, "GameControl: Not enough GOLD to spend.")) return false;
    // Refreshed only after the new amount is stored, because the counter reads it back through
    // getCurrentGold. Without a built panel this has no effect.
    updateGoldCounter();
    return true;
}

int GameControl::getCurrentExoticMatter() const {
    // The battle's interface reads it every frame; the key is made once.
    static const std::string key(kCurrentExoticMatter);
    return readInt(key);
}

bool GameControl::changeExoticMatter(int amount) {
    return changeCounter(kCurrentExoticMatter, amount, kNotEnoughExoticMatter);
}

bool GameControl::addExoticMatter(int amount) {
    return addToCounter(kCurrentExoticMatter, amount, kNotEnoughExoticMatter);
}

int GameControl::getCurrentEnergyDrinks() const {
    return readInt(kCurrentEnergyDrinks);
}

bool GameControl::addEnergyDrinks(int amount) {
    if (!addToCounter(kCurrentEnergyDrinks, amount, "GameControl: Not enough energy drinks to spend.")) {
        return false;
    }
    // The panel shows the stored amount, so it is refreshed after the change and not on a refusal.
    updateEnergyDrinksCounter();
    return true;
}

int GameControl::getCurrentExperience() const {
    return readInt(kCurrentExperience);
}

int GameControl::getTotalExperience() const {
    return readInt(kTotalExperience);
}

// Changes two keys, so it repeats the check of changeCounter instead of calling addToCounter. From
// 30 current and 100 total, a gain of 20 gives 50 and 120, while spending 20 gives 10 and 100.
bool GameControl::addExperience(int amount) {
    const long long next = static_cast<long long>(getCurrentExperience()) + amount;
    if (next < 0) {
        engine::log("GameControl: Not enough EXPERIENCE to spend.");
        return false;
    }
    // Both pools go into one write, so a kill between two saves cannot keep one rise without the other.
    if (amount > 0)
        game_data[kTotalExperience] = clampToInt(static_cast<long long>(getTotalExperience()) + amount);
    // This save writes the whole map, so it must come after the total has been raised in memory.
    storeAndSave(kCurrentExperience, clampToInt(next));
    return true;
}

int GameControl::getCurrentShujinkouExperience() const {
    return readInt(kCurrentShujinkouExperience);
}

void GameControl::setCurrentShujinkouExperience(int value) {
    game_data[kCurrentShujinkouExperience] = value;
}

int GameControl::getGloveDurability() const {
    return readInt(kCurrentGloveDurability);
}

bool GameControl::addGloveDurability(int amount) {
    return addToCounter(kCurrentGloveDurability, amount, "GameControl: Glove broken.");
}

int GameControl::getContainedCost() const {
    return readInt(kContainedCost);
}

void GameControl::setContainedCost(int value) {
    // The upper limit is applied first and 0 last, so the result is never negative. With a
    // capacity of 100, 130 is stored as 100 and -5 as 0.
    storeAndSave(kContainedCost, std::max(0, std::min(value, getContainerCapacity())));
}

int GameControl::getCurrentItems(const std::string& name) const {
    const engine::ValueMap& items = readMap(kCurrentItems);
    const auto found = items.find(name);
    // A name without an entry counts as 0, which is also the starting point changeItemCount uses
    // for a new item.
    return found == items.end() ? 0 : found->second.asInt();
}

bool GameControl::addItems(const std::string& name, int amount) {
    // The first four names pass the signed amount on and return the result of their own add
    // method, so a refusal reaches the caller as false.
    if (name == "exotic_matter") return addExoticMatter(amount);
    if (name == "gold") return addGold(amount);
    if (name == "time_seed") return addEnergyDrinks(amount);
    if (name == "glove") return addGloveDurability(amount);
    // Gear is owned or not, so from here to the acceleration the amount is ignored and the call
    // returns true, also for gear that is already unlocked.
    if (name == "sig_sauer") {
        unlockSigSauer();
        return true;
    }
    if (name == "m27") {
        unlockM27();
        return true;
    }
    if (name == "container") {
        unlockContainer();
        // The container is handed over full. Adding it again fills it up again, whatever it held.
        setContainedCost(getContainerCapacity());
        return true;
    }
    if (name == "acceleration") {
        unlockAcceleration();
        return true;
    }

    // Any name not matched above is taken as an inventory item, and its entry is created on the
    // first successful change.
    if (!changeItemCount(name, amount)) return false;
    saveGameDataFile();
    return true;
}

// Applies the rule of changeCounter to an entry inside the nested item map and leaves saving to
// the caller. The refusal comes before the map is touched, so spending an item the player lacks
// creates no entry.
bool GameControl::changeItemCount(const std::string& name, int amount) {
    const long long next = static_cast<long long>(getCurrentItems(name)) + amount;
    if (next < 0) {
        engine::log("GameControl: Not enough '%s' ITEMS to spend.", name.c_str());
        return false;
    }
    const int count = clampToInt(next);
    game_data[kCurrentItems].asValueMap()[name] = count;
    engine::log("Added %i %s item(s) -> Current count:%i.", amount, name.c_str(), count);
    return true;
}

bool GameControl::isGearUnlocked(const char* key) const {
    const engine::ValueMap& gear = readMap(kUnlockedGear);
    const auto found = gear.find(key);
    // Gear without an entry reads as locked, and the end test must come first because there is no
    // value to read in that case.
    return found != gear.end() && found->second.asBool();
}

void GameControl::unlockGear(const char* key, const char* logLine) {
    // Unlocking twice stores the same value again, so it is harmless, though each call rewrites
    // the save file.
    game_data[kUnlockedGear].asValueMap()[key] = true;
    saveGameDataFile();
    // The log line is optional: the container and the acceleration pass null and are unlocked
    // silently.
    if (logLine) engine::log("%s", logLine);
}

bool GameControl::isUnlockedSigSauer() const {
    // This is the key in the saved gear map, not the item name "sig_sauer" that addItems accepts.
    // It must match the key in unlockSigSauer, or the unlock would not be seen.
    return isGearUnlocked("miriota_sig_sauer");
}

void GameControl::unlockSigSauer() {
    unlockGear("miriota_sig_sauer", "GameControl: Sig Sauer successfully unlocked.");
}

bool GameControl::isUnlockedM27() const {
    return isGearUnlocked("miriota_m27");
}

void GameControl::unlockM27() {
    unlockGear("miriota_m27", "GameControl: M27 successfully unlocked.");
}

bool GameControl::isUnlockedContainer() const {
    return isGearUnlocked("container");
}

void GameControl::unlockContainer() {
    unlockGear("container", nullptr);
}

bool GameControl::isUnlockedAcceleration() const {
    return isGearUnlocked("acceleration");
}

void GameControl::unlockAcceleration() {
    unlockGear("acceleration", nullptr);
}
