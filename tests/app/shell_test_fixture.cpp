#include "app/shell_test_fixture.h"

#include "services/engine/core/director.h"
#include "support/test_paths.h"
#include "testing/scene_query.h"

namespace velmora_test {

DestinationScene* DestinationScene::create(const std::string& kind, const std::string& argument) {
    auto* scene = new DestinationScene();
    scene->init();
    scene->kind = kind;
    scene->argument = argument;
    scene->autorelease();
    return scene;
}

void ShellTest::SetUp() {
    ASSERT_FALSE(writable.path().empty());
    LoadingScene::Destinations& routes = LoadingScene::destinations();
    routes.finalStage = [this]() {
        made.push_back("final_stage");
        return DestinationScene::create("final_stage", "final_stage");
    };
}

void ShellTest::TearDown() {
    app.reset();
    LoadingScene::destinations() = LoadingScene::Destinations();
}

void ShellTest::launchWith(AppDelegate::SceneFactory first, const engine::Size& frameSize) {
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = assetsDir();
    options.writableFolder = writable.path();
    options.frameSize = frameSize;
    delegate.setFirstScene(std::move(first));
    app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
    ASSERT_TRUE(app->launch());
}

DestinationScene* ShellTest::runningDestination() const {
    return dynamic_cast<DestinationScene*>(engine::Director::getInstance()->getRunningScene());
}

Game* ShellTest::runningGame() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? velmora_testing::findFirstOfType<Game>(scene) : nullptr;
}

}  // namespace velmora_test
