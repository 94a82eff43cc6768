#pragma once
// Connects the engine's services to one another at start-up: fonts and sounds are looked up through the
// file utilities, so assets are found in the writable folder first and then in the asset folders.

#include <string>
#include <vector>

namespace engine {

struct EngineSetup {
    // Read-only asset folders, searched in order after the writable folder.
    std::vector<std::string> assetFolders;
    // The writable folder (save file, settings, downloads); created when missing.
    std::string writableFolder;
};

void setUpEngine(const EngineSetup& setup);

}  // namespace engine
