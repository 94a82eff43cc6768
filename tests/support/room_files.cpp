/*
 * Wraps the given inner XML in room elements that share one id across three parameter files.
 */
#include "support/room_files.h"

#include "support/test_paths.h"

namespace velmora_test {

bool writeRoomFiles(const std::string& folder, const std::string& id, const std::string& roomBody,
                    const std::string& wavesXml) {
    const std::string parameters = folder + "/parameters/";
    // Writing stops at the first failure, and files written before it stay in place.
    return writeFile(parameters + "Rooms.xml", "<room id=\"" + id + "\">" + roomBody + "</room>") &&
           writeFile(parameters + "Spawns.xml", "<room id=\"" + id + "\">" + wavesXml + "</room>") &&
           writeFile(parameters + "Balancing.xml", "<balancing><room id=\"" + id + "\"></room></balancing>");
}

}  // namespace velmora_test
