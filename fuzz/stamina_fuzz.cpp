// "parameters/Stamina.xml", which the player data store reads on every stamina cost asked for.
#include "data/game_control.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/Stamina.xml", velmora_fuzz::bytesOf(data, size));
    GameControl* game = GameControl::getInstance();
    for (const char* course : {"1時間目", "25時間目", "final_stage", ""}) {
        game->getStaminaCost(course);
        game->hasEnoughStaminaForStage(course);
    }
    return 0;
}
