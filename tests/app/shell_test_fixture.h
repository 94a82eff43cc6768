#pragma once
// The shell launched headless over the build's asset folder and a fresh writable folder, so the hub's
// road can be followed frame by frame into the real chapter, conversation, classroom battle and final
// stage.

#include <gtest/gtest.h>

#include <memory>

#include "app/app_delegate.h"
#include "app/loading_scene.h"
#include "battle/game.h"
#include "final_stage/final_stage.h"
#include "services/engine/scene/scene.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

namespace velmora_test {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Launches with `first` as the first scene; on a device screen of `frameSize` pixels when one is
    // given, else on the window view launch makes.
    void launchWith(AppDelegate::SceneFactory first, const engine::Size& frameSize = engine::Size());
    // The classroom battle or the final stage when it is the running scene.
    Game* runningGame() const;
    FinalStage* runningFinalStage() const;

    // Declared first, so it goes last: the app may still write there as it shuts down.
    velmora_test::TempFolder writable;
    AppDelegate delegate;
    std::unique_ptr<velmora_testing::HeadlessApp> app;
};

}  // namespace velmora_test
