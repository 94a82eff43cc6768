// Start-up to the first battle frame: the launch (engine, rules, settings, the save), the loading hub
// and the battle's creation (sprite sheets, fonts, the language file, the room's files), up to the end of
// the battle scene's first frame, for a new player.
//
// BM_LaunchToFirstBattleFrame does it in this process, each iteration a new launch of the process's
// state (HeadlessApp::restart) over an emptied writable folder. BM_RunnerToFirstBattleFrame does it as a
// whole process, the runner executable with --stop-at-battle, and reports the child's peak resident
// memory. Each runs with the new player's save file in memory and on a disk (data_folder.h says why).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "headless_stage.h"

namespace {

using bench_support::HeadlessStage;

void emptyFolder(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void BM_LaunchToFirstBattleFrame(benchmark::State& state, bench_support::DataFolder where) {
    state.SetLabel(bench_support::describe(where));
    HeadlessStage stage("1時間目", where);
    if (!stage.launchIntoBattle()) {
        state.SkipWithError("the battle did not come up");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(stage.writableFolder());
        state.ResumeTiming();
        if (!stage.relaunchIntoBattle()) {
            state.SkipWithError("the battle did not come up");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_LaunchToFirstBattleFrame, memory, bench_support::DataFolder::Memory)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaunchToFirstBattleFrame, disk, bench_support::DataFolder::Disk)
    ->Unit(benchmark::kMillisecond);

#ifdef VELMORA_RUNNER_PATH
void BM_RunnerToFirstBattleFrame(benchmark::State& state, bench_support::DataFolder where) {
    state.SetLabel(bench_support::describe(where));
    const std::string folder = bench_support::makeDataFolder(where);
    if (folder.empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    const std::vector<std::string> arguments = {"velmora",  "--headless", "--quiet",
                                                "--fresh",  "--data",     folder,
                                                "--course", "1時間目",    "--stop-at-battle"};
    double peak = 0.0;
    for (auto _ : state) {
        const bench_support::ChildRun run = bench_support::runProgram(VELMORA_RUNNER_PATH, arguments);
        if (run.exitStatus != 0) {
            state.SkipWithError("the runner did not end its run");
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        peak = std::max(peak, run.peakResidentMegabytes);
    }
    state.counters["peak_rss_mb"] = peak;
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_RunnerToFirstBattleFrame, memory, bench_support::DataFolder::Memory)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunnerToFirstBattleFrame, disk, bench_support::DataFolder::Disk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
