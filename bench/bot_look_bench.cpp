// One look of the bot at a battle in full swing: the tenth stage, played by the active bot from a fresh
// player until characters fill the floor and zombie units walk the path, then held there.
//
// BM_ReadScreen is the screen reader's walk over the scene; BM_LookAndDecide adds the active policy's
// choice (the gesture is not made, so the scene stays as it is). The bot looks every sixth frame, so a
// frame carries a sixth of a look (bench/battle_scene_bench.cpp measures the frames themselves).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/loading_scene.h"
#include "battle/game.h"
#include "battle/zonbie.h"
#include "bot/active_policy.h"
#include "bot/bot_player.h"
#include "bot/screen_reader.h"
#include "data/game_control.h"
#include "data/restore_info.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "story/manga_info.h"
#include "testing/headless_app.h"
#include "testing/scene_query.h"

namespace {

constexpr const char* kCourse = "10時間目";

engine::Scene* loadRulesAndShowNothing() {
    GameControl::getInstance()->loadParameters();
    return engine::Scene::create();
}

Game* runningGame() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? velmora_testing::findFirstOfType<Game>(scene) : nullptr;
}

// The battle, played until at least `crowd` zombie units are on the floor.
class BusyBattle {
  public:
    explicit BusyBattle(size_t crowd) {
        char folder[] = "/tmp/velmora_bot_bench_XXXXXX";
        folder_ = mkdtemp(folder);
        delegate_.setFirstScene(loadRulesAndShowNothing);
        velmora_testing::HeadlessOptions options;
        options.assetsFolder = VELMORA_ASSETS_DIR;
        options.writableFolder = folder_;
        options.recordDrawing = false;
        options.randomSeed = 1;
        app_ = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate_);
        if (!app_->launch()) return;
        engine::Director::getInstance()->replaceScene(
            LoadingScene::createLoadingScene(MangaInfo(), "", kCourse, RestoreInfo()));
        std::string error;
        std::unique_ptr<RunPlayer> bot = makeBotPlayer("active", error);
        for (int frame = 0; frame < 60 * 600 && Zonbie::zonbies.size() < crowd; ++frame) {
            bot->step(*app_);
            app_->runFrames(1);
        }
        ready_ = runningGame() != nullptr && Zonbie::zonbies.size() >= crowd;
    }
    ~BusyBattle() {
        app_.reset();
        std::filesystem::remove_all(folder_);
    }

    bool ready() const { return ready_; }
    velmora_testing::HeadlessApp& app() { return *app_; }

  private:
    std::string folder_;
    AppDelegate delegate_;
    std::unique_ptr<velmora_testing::HeadlessApp> app_;
    bool ready_ = false;
};

void BM_ReadScreen(benchmark::State& state) {
    BusyBattle battle(8);
    if (!battle.ready()) {
        state.SkipWithError("the battle did not fill up");
        return;
    }
    bot::ScreenReader reader;
    for (auto _ : state) {
        bot::Screen screen = reader.read(battle.app().runningScene());
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(BM_ReadScreen)->Unit(benchmark::kMicrosecond);

void BM_LookAndDecide(benchmark::State& state) {
    BusyBattle battle(8);
    if (!battle.ready()) {
        state.SkipWithError("the battle did not fill up");
        return;
    }
    bot::ScreenReader reader;
    bot::ActivePolicy policy;
    for (auto _ : state) {
        bot::Gesture gesture = policy.decide(reader.read(battle.app().runningScene()));
        benchmark::DoNotOptimize(gesture);
    }
}
BENCHMARK(BM_LookAndDecide)->Unit(benchmark::kMicrosecond);

}  // namespace
