// "parameters/ZombieParameters.xml", the zombie kinds, through the battle's reader.
#include <map>
#include <string>

#include "battle/zonbie_parameter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/ZombieParameters.xml", velmora_fuzz::bytesOf(data, size));
    // Made anew for each input, so no kind read earlier carries over; the contents are not
    // inspected, only the reading is exercised.
    std::map<std::string, ZonbieParameter> kinds;
    readZonbieParameters(kinds);
    return 0;
}
