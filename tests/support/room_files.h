#pragma once
// A room of a test's own, written under a writable folder (searched before the assets) as the only room
// of Rooms.xml, Spawns.xml and Balancing.xml.

#include <string>

namespace velmora_test {

// `roomBody` is the room element's inner XML, `wavesXml` the spawn room's inner XML (its <wave>
// elements); the room has no balance, so its waves fight at the neutral factors. False when a file
// cannot be written.
bool writeRoomFiles(const std::string& folder, const std::string& id, const std::string& roomBody,
                    const std::string& wavesXml);

}  // namespace velmora_test
