// velmora: runs the game. With --headless it plays without a display, printing the log and a summary.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_delegate.h"
#include "app/loading_scene.h"
#include "runner_options.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/file_utils.h"
#include "services/language_manager.h"
#include "testing/headless_app.h"

namespace {

// Until the first-run download scene exists, launch leads through the hub to a plain title screen.
engine::Scene* createTitleScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    const std::string font = LanguageManager::getInstance()->getFontName(FontType(0));
    if (engine::Label* title = engine::Label::createWithTTF("Velmora", font, 60)) {
        title->setPosition(scene->getContentSize().width / 2, scene->getContentSize().height / 2);
        scene->addChild(title);
    }
    return scene;
}

void writeJsonSummary(const std::string& path, const RunnerOptions& options,
                      const velmora_testing::HeadlessApp& app) {
    std::ofstream out(path);
    out << "{\n  \"seconds\": " << app.elapsedSeconds()
        << ",\n  \"frames\": " << engine::Director::getInstance()->getTotalFrames()
        << ",\n  \"log_lines\": " << app.logLines().size() << ",\n  \"speed\": " << options.speed << "\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string error;
    if (!parseRunnerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), runnerUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", runnerUsage());
        return 0;
    }
    if (!options.headless) {
        std::fprintf(stderr, "velmora: the desktop window is not built yet; run with --headless\n");
        return 2;
    }

    AppDelegate delegate;
    delegate.setFirstScene([] {
        return LoadingScene::createLoadingScene(
            [] {
                engine::log("Runner: the hub's step ran; showing the title screen");
                engine::Director::getInstance()->replaceScene(createTitleScene());
            },
            {});
    });
    velmora_testing::HeadlessOptions headless;
    headless.assetsFolder = options.assetsFolder;
    headless.writableFolder = options.dataFolder;
    headless.echoLog = true;
    velmora_testing::HeadlessApp app(headless, &delegate);
    std::printf("velmora: launching headless over %s, writable folder %s\n", options.assetsFolder.c_str(),
                options.dataFolder.c_str());
    if (!app.launch()) {
        std::fprintf(stderr, "velmora: the launch failed\n");
        return 1;
    }
    engine::Director::getInstance()->setTimeScale(options.speed);
    app.runSeconds(options.seconds);
    std::printf("velmora: ran %.1f s of game time in %llu frames\n", app.elapsedSeconds(),
                static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames()));
    if (!options.jsonPath.empty()) writeJsonSummary(options.jsonPath, options, app);
    if (!options.screenshotFolder.empty()) {
        engine::FileUtils::getInstance()->createDirectory(options.screenshotFolder);
        const std::string path = options.screenshotFolder + "/last_frame.png";
        if (!app.saveScreenshot(path)) return 1;
        std::printf("velmora: wrote %s\n", path.c_str());
    }
    return 0;
}
