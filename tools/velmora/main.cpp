// velmora: runs the game. With --headless it plays without a display, printing the log and a summary.

#include <cstdio>
#include <sstream>
#include <string>

#include "app/app_delegate.h"
#include "app/loading_scene.h"
#include "app/title_scene.h"
#include "runner_files.h"
#include "runner_options.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "testing/headless_app.h"

namespace {

std::string jsonSummary(const RunnerOptions& options, const velmora_testing::HeadlessApp& app) {
    std::ostringstream out;
    out << "{\n  \"seconds\": " << app.elapsedSeconds()
        << ",\n  \"frames\": " << engine::Director::getInstance()->getTotalFrames()
        << ",\n  \"log_lines\": " << app.logLines().size() << ",\n  \"speed\": " << options.speed << "\n}\n";
    return out.str();
}

void reportFailure(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
}

// The outputs asked for, each tried even when another fails.
bool writeOutputs(const RunnerOptions& options, const velmora_testing::HeadlessApp& app) {
    bool written = true;
    std::string error;
    if (!options.jsonPath.empty() &&
        !writeTextFile("the summary file", options.jsonPath, jsonSummary(options, app), error)) {
        reportFailure(error);
        written = false;
    }
    if (!options.screenshotFolder.empty()) {
        const std::string path = screenshotPath(options);
        const size_t linesBefore = app.logLines().size();
        if (app.saveScreenshot(path)) {
            std::printf("velmora: wrote %s\n", path.c_str());
        } else {
            // The engine has logged why.
            const std::string reason = app.logLines().size() > linesBefore
                                           ? app.logLines().back()
                                           : std::string("no reason was given");
            reportFailure("the picture '" + path + "' cannot be written: " + reason);
            written = false;
        }
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string error;
    if (!parseRunnerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), runnerUsage().c_str());
        return kExitBadArguments;
    }
    if (options.help) {
        std::printf("%s", runnerUsage().c_str());
        return kExitDone;
    }
    if (!options.headless) {
        reportFailure("the desktop window is not built yet; run with --headless");
        return kExitBadArguments;
    }
    if (!prepareRunnerFiles(options, error)) {
        reportFailure(error);
        return kExitBadArguments;
    }

    AppDelegate delegate;
    delegate.setFirstScene([] {
        return LoadingScene::createLoadingScene(
            [] {
                engine::log("Runner: the hub's step ran; showing the title screen");
                engine::Director::getInstance()->replaceScene(TitleScene::createScene());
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
        reportFailure("the launch failed");
        return kExitRunFailed;
    }
    engine::Director::getInstance()->setTimeScale(options.speed);
    app.runSeconds(options.seconds);
    std::printf("velmora: ran %.1f s of game time in %llu frames\n", app.elapsedSeconds(),
                static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames()));
    return writeOutputs(options, app) ? kExitDone : kExitRunFailed;
}
