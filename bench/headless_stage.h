#pragma once
// A new player's launch over the build's assets and a fresh writable folder (in memory or on a disk, see
// data_folder.h), headless and without keeping any drawing, whose first scene reads the rules and goes
// through the loading hub into a classroom stage, as the runner's runs do. The benchmarks of whole stages and
// of start-up share it.

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "battle/game.h"
#include "data_folder.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "testing/headless_app.h"
#include "testing/stage_road.h"

namespace bench_support {

// The first node of kind T among the running scene's own children (the battle and the rewards screen
// sit there), or nothing; cheaper per frame than a walk of the whole graph.
template <typename T>
T* sceneChildOfType(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

class HeadlessStage {
  public:
    HeadlessStage(std::string course, DataFolder where) : folder_(makeDataFolder(where)) {
        delegate_.setFirstScene(velmora_testing::afterTheRules(
            [course = std::move(course)] { return velmora_testing::hubIntoStage(course); }));
        velmora_testing::HeadlessOptions options;
        options.assetsFolder = VELMORA_ASSETS_DIR;
        options.writableFolder = folder_;
        options.recordDrawing = false;
        options.randomSeed = 1;
        app_ = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate_);
    }

    ~HeadlessStage() {
        app_.reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    // Launches and runs frames until the battle scene has run its first frame; false when it never came.
    bool launchIntoBattle() { return !folder_.empty() && app_->launch() && untilBattle(); }
    // The same after a new launch of the process's state over the same writable folder.
    bool relaunchIntoBattle() { return !folder_.empty() && app_->restart() && untilBattle(); }

    Game* game() const { return sceneChildOfType<Game>(app_->runningScene()); }
    velmora_testing::HeadlessApp& app() { return *app_; }
    const std::string& writableFolder() const { return folder_; }

  private:
    bool untilBattle() {
        return app_->runUntil([this] { return game() != nullptr; }, 5.0);
    }

    std::string folder_;
    AppDelegate delegate_;
    std::unique_ptr<velmora_testing::HeadlessApp> app_;
};

}  // namespace bench_support
