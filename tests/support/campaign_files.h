#pragma once
// A small campaign of a test's own, written under a writable folder (searched before the assets): short
// classroom stages "1時間目", "2時間目", ... (room numbers 1, 2, ...) in Rooms.xml, Spawns.xml and
// Balancing.xml, and the chapters between them in Mangas.xml.

#include <map>
#include <string>

namespace velmora_test {

// `stages` stages of one wave of a few plain zombie units each, which the class clears in well under a
// minute of game time; `chapters` maps a chapter's position to its name (a chapter at position P comes
// after stage P). False when a file cannot be written.
bool writeCampaignFiles(const std::string& folder, int stages, const std::map<int, std::string>& chapters);

}  // namespace velmora_test
