// "parameters/Rooms.xml" through the battle's room: the path, its obstacles, the seats and the tutorials.
#include "fuzz_support.h"
#include "room_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::buildRoomFrom("parameters/Rooms.xml", data, size);
    return 0;
}
