// "parameters/StudentParameters.xml" through the player data store's loader.
#include "data/game_control.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    // Must come before the loader runs, or it would meet the previous input's bytes in place of
    // this one's.
    velmora_fuzz::writeAsset("parameters/StudentParameters.xml", velmora_fuzz::bytesOf(data, size));
    GameControl::getInstance()->loadStudentParameters();
    return 0;
}
