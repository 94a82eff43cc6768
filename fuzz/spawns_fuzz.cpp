// "parameters/Spawns.xml" through the battle's room: the waves and their spawn times.
#include "fuzz_support.h"
#include "room_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::buildRoomFrom("parameters/Spawns.xml", data, size);
    return 0;
}
