/*
 * Gives the file utilities their folders, then hands fonts and sounds one shared name lookup.
 */
#include "services/engine/engine_setup.h"

#include "services/engine/audio/audio_engine.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/text/font_resolver.h"

namespace engine {

void setUpEngine(const EngineSetup& setup) {
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(setup.writableFolder);
    files->setSearchPaths(setup.assetFolders);
    // Captures nothing and fetches the instance on each call, so it does not rely on the pointer
    // above staying valid.
    auto lookup = [](const std::string& name) { return FileUtils::getInstance()->fullPathForFilename(name); };
    FontResolver::getInstance().setPathResolver(lookup);
    AudioEngine::getInstance().setPathResolver(lookup);
}

}  // namespace engine
