// "parameters/StudentParametersLevelUp.xml" through the player data store's loader, then the level
// queries that read its tables.
#include "data/game_control.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/StudentParametersLevelUp.xml", velmora_fuzz::bytesOf(data, size));
    GameControl* game = GameControl::getInstance();
    game->loadStudentLevelParameters();
    for (const auto& [name, levels] : GameControl::student_level_parameters) {
        game->getCharacterMaxExpLevel(name);
        game->getUnlockedAscensionLevel(name);
    }
    return 0;
}
