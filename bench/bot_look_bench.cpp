// One look of the bot at a battle in full swing: the tenth stage, played by the active bot from a fresh
// player until characters fill the floor and zombie units walk the path, then held there.
//
// BM_ReadScreen is the screen reader's walk over the scene; BM_LookAndDecide adds the active policy's
// choice (the gesture is not made, so the scene stays as it is). The bot looks every sixth frame, so a
// frame carries a sixth of a look (bench/battle_scene_bench.cpp measures the frames themselves).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/zonbie.h"
#include "bot/active_policy.h"
#include "bot/bot_player.h"
#include "bot/screen_reader.h"
#include "headless_stage.h"

namespace {

// The battle, played by the active bot until at least `crowd` zombie units are on the floor.
class BusyBattle {
  public:
    explicit BusyBattle(size_t crowd) : stage_("10時間目", bench_support::DataFolder::Memory) {
        if (!stage_.launchIntoBattle()) return;
        std::string error;
        std::unique_ptr<RunPlayer> bot = makeBotPlayer("active", error);
        for (int frame = 0; frame < 60 * 600 && Zonbie::zonbies.size() < crowd; ++frame) {
            bot->step(stage_.app());
            stage_.app().runFrames(1);
        }
        ready_ = stage_.game() != nullptr && Zonbie::zonbies.size() >= crowd;
    }

    bool ready() const { return ready_; }
    velmora_testing::HeadlessApp& app() { return stage_.app(); }

  private:
    bench_support::HeadlessStage stage_;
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
