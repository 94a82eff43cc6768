// The English student profile file through the player data store's loader.
#include "data/game_control.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/StudentProfiles-en.xml", velmora_fuzz::bytesOf(data, size));
    GameControl::getInstance()->loadStudentProfileParameters();
    return 0;
}
