/*
 * Launches the headless app on the fixture's own delegate and writable folder, and looks up the
 * battle or final stage in the director's running scene.
 */
#include "app/shell_test_fixture.h"

#include "services/engine/core/director.h"
#include "support/test_paths.h"
#include "testing/scene_query.h"

namespace velmora_test {

void ShellTest::SetUp() {
    ASSERT_FALSE(writable.path().empty());
}

void ShellTest::TearDown() {
    // Shuts the app down while the delegate it points to and the folder still exist.
    app.reset();
}

void ShellTest::launchWith(AppDelegate::SceneFactory first, const engine::Size& frameSize) {
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = assetsDir();
    options.writableFolder = writable.path();
    options.frameSize = frameSize;
    // Must come before launch, which builds the first scene from this factory.
    delegate.setFirstScene(std::move(first));
    app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
    ASSERT_TRUE(app->launch());
}

Game* ShellTest::runningGame() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Null both without a running scene and when that scene holds no Game.
    return scene ? velmora_testing::findFirstOfType<Game>(scene) : nullptr;
}

FinalStage* ShellTest::runningFinalStage() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? velmora_testing::findFirstOfType<FinalStage>(scene) : nullptr;
}

}  // namespace velmora_test
