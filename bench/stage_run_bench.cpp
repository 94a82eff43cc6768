// Whole classroom stages headless, without drawing, as the runner plays them: a new player launched,
// the loading hub, the battle driven by touches, and the frames at 1/60 s. The counter sim_per_wall is
// the game seconds played per wall second, from the hub to the end (the launch before it is
// startup_bench's, so each iteration's time is the played part alone).
//
// BM_FirstStageWhole plays "1時間目" from the hub to the rewards screen: the copy lesson's drag of the
// first character onto the marked seat (2, 0), then the three waves, the outro and the clear.
// BM_LateStageOpening plays the first 80 s of "25時間目" with the class filling its empty seats as the
// cost allows and taking the shield when its lesson asks, so a late-game frame (eight guests, many
// copies, the late waves' units) is covered.
// BM_FirstStagePeakMemory plays the first stage in a child process and reports its peak resident memory.
// BM_RunnerFirstStage runs the runner executable on the first stage with its active bot, as a whole
// process, and reports its game seconds per wall second and its peak resident memory.
// Each stage benchmark runs with the save file in memory and on a disk (data_folder.h says why).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_ui/toolbar.h"
#include "child_process.h"
#include "headless_stage.h"
#include "progression/reward.h"

namespace {

using bench_support::DataFolder;
using bench_support::HeadlessStage;
using Clock = std::chrono::steady_clock;

// A new player's class holds the late stage's first two waves for about this long; after that the room
// falls and the defeat holds the battle.
constexpr double kLateStageSeconds = 80.0;
// How often the late stage's player looks at the cost to place someone.
constexpr double kPlacementLookSeconds = 2.0;
// Where the toolbar's buttons are touched.
constexpr float kToolbarY = 45.f;
// The characters bar's first box's cost: nothing is placed below it.
constexpr int kCheapestCopy = 50;

engine::Vec2 seatPoint(const engine::Vec2& cell) {
    return battle_grid::cellCentre(cell.x, cell.y);
}

// Where the player touches box `index` (0-based) of the characters bar.
engine::Vec2 barBoxPoint(int index) {
    return engine::Vec2(40.f + 80.f * static_cast<float>(index), 135.f);
}

// The first empty seat of the floor, or false when every seat is taken.
bool firstEmptySeat(engine::Vec2& cell) {
    for (const auto& student : Student::students) {
        if (student->getName() == "generic") {
            cell = student->getCell();
            return true;
        }
    }
    return false;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// From the battle's first frame: the copy lesson's drag, then every wave to the rewards screen. False
// (with the reason) when the stage did not go as a player's would.
bool playFirstStage(HeadlessStage& stage, const char*& failure) {
    velmora_testing::HeadlessApp& app = stage.app();
    if (!app.runUntil([&stage] { return stage.game() && stage.game()->isTutorialPaused(); }, 30.0)) {
        failure = "the copy lesson never held the battle";
        return false;
    }
    app.runSeconds(2.5);
    app.drag(barBoxPoint(0), seatPoint(engine::Vec2(2.f, 0.f)), 10);
    if (!app.runUntil(
            [&app] { return bench_support::sceneChildOfType<Reward>(app.runningScene()) != nullptr; },
            600.0)) {
        failure = "the stage was not cleared";
        return false;
    }
    return true;
}

// Registered first, so the process it forks from holds little but the benchmark library.
void BM_FirstStagePeakMemory(benchmark::State& state) {
    double peak = 0.0;
    for (auto _ : state) {
        const bench_support::ChildRun run = bench_support::runForked([] {
            HeadlessStage stage("1時間目", DataFolder::Memory);
            const char* failure = nullptr;
            return stage.launchIntoBattle() && playFirstStage(stage, failure) ? 0 : 1;
        });
        if (run.exitStatus != 0) {
            state.SkipWithError("the stage was not played to the rewards");
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        peak = std::max(peak, run.peakResidentMegabytes);
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_FirstStagePeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstStageWhole(benchmark::State& state, DataFolder where) {
    state.SetLabel(bench_support::describe(where));
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        HeadlessStage stage("1時間目", where);
        if (!stage.launchIntoBattle()) {
            state.SkipWithError("the battle did not come up");
            break;
        }
        const double startSeconds = stage.app().elapsedSeconds();
        const Clock::time_point start = Clock::now();
        const char* failure = nullptr;
        const bool played = playFirstStage(stage, failure);
        const double seconds = secondsSince(start);
        if (!played) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(seconds);
        wall += seconds;
        simulated += stage.app().elapsedSeconds() - startSeconds;
    }
    state.counters["game_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
}
BENCHMARK_CAPTURE(BM_FirstStageWhole, memory, DataFolder::Memory)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstStageWhole, disk, DataFolder::Disk)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LateStageOpening(benchmark::State& state, DataFolder where) {
    state.SetLabel(bench_support::describe(where));
    double simulated = 0.0;
    double wall = 0.0;
    size_t zombiesSeen = 0;
    size_t placed = 0;
    int livesLeft = 0;
    for (auto _ : state) {
        HeadlessStage stage("25時間目", where);
        if (!stage.launchIntoBattle()) {
            state.SkipWithError("the battle did not come up");
            break;
        }
        velmora_testing::HeadlessApp& app = stage.app();
        const double startSeconds = app.elapsedSeconds();
        const Clock::time_point start = Clock::now();
        int nextBox = 0;
        while (app.elapsedSeconds() - startSeconds < kLateStageSeconds) {
            app.runSeconds(kPlacementLookSeconds);
            Game* game = stage.game();
            if (!game) break;
            if (game->isTutorialPaused()) {
                // The shield lesson holds the battle until the player takes the shield it points at.
                app.tap(engine::Vec2(game->getToolbar()->getShieldItemPositionX(), kToolbarY));
                continue;
            }
            engine::Vec2 cell;
            if (game->isStarted() && game->getRoom()->cost.asInt() >= kCheapestCopy * 2 &&
                firstEmptySeat(cell)) {
                // The boxes take turns; a box the balance does not cover yet is refused, as for a player.
                app.drag(barBoxPoint(nextBox), seatPoint(cell), 10);
                nextBox = (nextBox + 1) % 4;
            }
            zombiesSeen = std::max(zombiesSeen, Zonbie::zonbies.size());
        }
        const double played = secondsSince(start);
        state.SetIterationTime(played);
        wall += played;
        simulated += app.elapsedSeconds() - startSeconds;
        livesLeft = stage.game() ? stage.game()->getRoom()->lives.asInt() : 0;
        placed = 0;
        for (const auto& student : Student::students) {
            if (!student->getIsFixed() && student->getName() != "generic") ++placed;
        }
    }
    state.counters["game_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["most_zombies"] = static_cast<double>(zombiesSeen);
    state.counters["copies_placed"] = static_cast<double>(placed);
    state.counters["lives_left"] = livesLeft;
}
BENCHMARK_CAPTURE(BM_LateStageOpening, memory, DataFolder::Memory)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LateStageOpening, disk, DataFolder::Disk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#ifdef VELMORA_RUNNER_PATH
// The number after `key` in the runner's JSON summary, or 0.
double summaryNumber(const std::string& json, const std::string& key) {
    const std::string quoted = "\"" + key + "\":";
    const size_t at = json.find(quoted);
    return at == std::string::npos ? 0.0 : std::strtod(json.c_str() + at + quoted.size(), nullptr);
}

// The runner's own run of the first stage, as scripts/run makes it: a new player, the active bot, the
// whole process from its start to its exit. Its figures include the launch and the bot's look at the
// screen before every frame.
void BM_RunnerFirstStage(benchmark::State& state, DataFolder where) {
    state.SetLabel(bench_support::describe(where));
    const std::string folder = bench_support::makeDataFolder(where);
    if (folder.empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    const std::string summary = folder + "/summary.json";
    const std::vector<std::string> arguments = {"velmora", "--headless", "--quiet", "--fresh", "--data",
                                                folder,    "--course",   "1時間目", "--json",  summary};
    double simulated = 0.0;
    double wall = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        const bench_support::ChildRun run = bench_support::runProgram(VELMORA_RUNNER_PATH, arguments);
        std::ifstream in(summary);
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (run.exitStatus != 0 || json.find("\"result\": \"cleared\"") == std::string::npos) {
            state.SkipWithError("the runner did not clear the stage");
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        wall += run.wallSeconds;
        simulated += summaryNumber(json, "simulated_seconds");
        peak = std::max(peak, run.peakResidentMegabytes);
    }
    state.counters["game_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["peak_rss_mb"] = peak;
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_RunnerFirstStage, memory, DataFolder::Memory)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunnerFirstStage, disk, DataFolder::Disk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
