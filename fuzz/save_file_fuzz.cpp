// The save file: a launch over a "game_info.plist" in the writable folder (read, first-run values,
// stamina catch-up), then every getter of the player's data and a few changes that rewrite the file.
#include "data/game_control.h"
#include "fuzz_support.h"

namespace {

const char* const kCharacters[] = {"shujinkou", "umehara",  "tennis", "hara",     "cute",   "miriota",
                                   "suibu",     "tsundere", "yanki",  "nakamura", "generic"};

// The results are dropped: a getter fails the target only by crashing or aborting, so no value is
// expected of any input.
void readEverything(GameControl& game) {
    game.getCurrentGold();
    game.getCurrentExoticMatter();
    game.getCurrentEnergyDrinks();
    game.getCurrentExperience();
    game.getTotalExperience();
    game.getCurrentShujinkouExperience();
    game.getGloveDurability();
    game.getContainedCost();
    game.getCurrentItems("shujinkou_item");
    game.isUnlockedSigSauer();
    game.isUnlockedM27();
    game.isUnlockedContainer();
    game.isUnlockedAcceleration();
    game.getUnlockedCharacters();
    // Each name is asked for whether or not the input mentions it, so the lookups also run for
    // characters the file lacks.
    for (const char* name : kCharacters) {
        game.isUnlockedCharacter(name);
        game.getCharacterCurrentExpLevel(name);
        game.getUnlockedAscensionLevel(name);
    }
    game.getLastCompletedStage();
    game.getLastCompletedManga();
    game.getStageClearInfo("1時間目");
    game.getStageClearInfo("final_stage");
    game.loadRestoreInfo();
    game.getCurrentStamina();
    game.getLastAbsoluteTime();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::restartProcess();
    // Written before the first getInstance() below, so that the store is asked for only once this
    // input is in place.
    velmora_fuzz::writeWritable("game_info.plist", velmora_fuzz::bytesOf(data, size));
    GameControl& game = *GameControl::getInstance();
    readEverything(game);
    // From here the store is changed on top of whatever the input held, so the additions start
    // from the file's own numbers.
    game.addGold(1);
    game.addItems("umehara_item", 1);
    game.unlockCharacter("umehara");
    game.levelUpCharacter("umehara");
    game.updateStaminaValues();
    game.updateStaminaTimer(1.f);
    // The second pass runs the same getters over the values the changes left behind.
    readEverything(game);
    return 0;
}
