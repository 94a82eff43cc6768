#pragma once
// The shell launched headless over the build's asset folder and a fresh writable folder, with a scene
// that stands where the final stage will be, so the hub's road can be followed frame by frame. The
// chapter, the conversation and the classroom battle are the real ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/loading_scene.h"
#include "battle/game.h"
#include "services/engine/scene/scene.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

namespace velmora_test {

// A scene that remembers what it was made with.
class DestinationScene : public engine::Scene {
  public:
    static DestinationScene* create(const std::string& kind, const std::string& argument);
    std::string kind;
    std::string argument;

  protected:
    DestinationScene() = default;
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Launches with `first` as the first scene; on a device screen of `frameSize` pixels when one is
    // given, else on the window view launch makes.
    void launchWith(AppDelegate::SceneFactory first, const engine::Size& frameSize = engine::Size());
    DestinationScene* runningDestination() const;
    // The classroom battle when it is the running scene.
    Game* runningGame() const;
    // Names of the stand-in destinations made so far, in order ("final_stage").
    std::vector<std::string> made;

    // Declared first, so it goes last: the app may still write there as it shuts down.
    velmora_test::TempFolder writable;
    AppDelegate delegate;
    std::unique_ptr<velmora_testing::HeadlessApp> app;
};

}  // namespace velmora_test
