// One save of a late-game save file, as the game makes it after almost every change: the dictionary
// turned into property-list text, written to a temporary file and renamed over the old one. Python's
// plistlib turns the same dictionary into text for comparison.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/game_control.h"
#include "data/restore_info.h"
#include "data/stage_clear_info.h"
#include "services/engine/core/log.h"
#include "services/engine/engine_setup.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/plist.h"
#include "testing/process_state.h"

namespace {

const char* const kStudents[] = {"shujinkou", "umehara", "tennis",   "hara", "cute",
                                 "miriota",   "suibu",   "tsundere", "yanki"};

std::string makeFolder(const char* base) {
    std::string pattern = std::string(base) + "/velmora-save-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A player near the end of the campaign: every stage cleared, every student levelled to the top, gear
// unlocked, and a restore point with eight students.
void playLateGame(const std::string& writable) {
    // The game's own log lines would drown the report.
    static const engine::LogSink quiet = engine::setLogSink([](const std::string&) {});
    (void)quiet;
    velmora_testing::resetProcessState();
    engine::setUpEngine({{VELMORA_ASSETS_DIR}, writable});
    GameControl* control = GameControl::getInstance();
    control->loadParameters();
    control->addExperience(1000000);
    control->addGold(250000);
    control->addEnergyDrinks(12);
    control->addExoticMatter(480);
    control->addGloveDurability(5);
    control->unlockSigSauer();
    control->unlockM27();
    control->unlockContainer();
    control->unlockAcceleration();
    for (const char* name : kStudents) {
        control->unlockCharacter(name);
        control->addItems(std::string(name) + "_item", 9);
        while (control->levelUpCharacter(name)) {
        }
    }
    for (int stage = 1; stage <= 25; ++stage) {
        control->unlockStage(stage);
        StageClearInfo clear;
        clear.course_id = std::to_string(stage) + "時間目";
        clear.clear_state = 3 + stage % 3;
        control->setStageClearInfo(stage, clear, {});
    }
    RestoreInfo restore;
    restore.course_id = "25時間目";
    restore.wave_number = 7;
    restore.current_cost = 412;
    restore.nakamura_hp = 8;
    restore.cost_multiplier = 0.8f;
    for (int i = 0; i < 8; ++i) {
        RestoreInfo::StudentState student;
        student.name = kStudents[i];
        student.hp = 640 + 13 * i;
        student.ascension_level = i % 3;
        student.x = 96.f + 112.f * static_cast<float>(i % 5);
        student.y = 336.f + 112.f * static_cast<float>(i / 5);
        restore.students.push_back(student);
    }
    control->saveRestoreInfo(restore);
}

long fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

void BM_SaveToText(benchmark::State& state) {
    const std::string folder = makeFolder("/tmp");
    playLateGame(folder);
    const engine::ValueMap& save = GameControl::getInstance()->game_data;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::plist::serialize(save);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(bytes) + " bytes");
    velmora_testing::resetProcessState();
    engine::FileUtils::getInstance()->removeDirectory(folder);
}
BENCHMARK(BM_SaveToText)->Unit(benchmark::kMicrosecond);

// The whole save on a memory file system, where syncing costs nothing: the time before the disk sync.
void BM_SaveBeforeDiskSync(benchmark::State& state) {
    const std::string folder = makeFolder("/dev/shm");
    if (folder.empty()) {
        state.SkipWithError("no /dev/shm on this machine");
        return;
    }
    playLateGame(folder);
    for (auto _ : state) benchmark::DoNotOptimize(GameControl::getInstance()->saveGameDataFile());
    state.SetLabel(std::to_string(fileSize(folder + "/game_info.plist")) + " bytes");
    velmora_testing::resetProcessState();
    engine::FileUtils::getInstance()->removeDirectory(folder);
}
BENCHMARK(BM_SaveBeforeDiskSync)->Unit(benchmark::kMicrosecond);

// The same save synced to the disk under /tmp (depends on that file system).
void BM_SaveSyncedToDisk(benchmark::State& state) {
    const std::string folder = makeFolder("/tmp");
    playLateGame(folder);
    for (auto _ : state) benchmark::DoNotOptimize(GameControl::getInstance()->saveGameDataFile());
    velmora_testing::resetProcessState();
    engine::FileUtils::getInstance()->removeDirectory(folder);
}
BENCHMARK(BM_SaveSyncedToDisk)->Unit(benchmark::kMicrosecond);

// Python's plistlib turning the same dictionary (read from the saved file) into text, timed by Python.
void BM_PythonPlistlibToText(benchmark::State& state) {
    const std::string folder = makeFolder("/tmp");
    playLateGame(folder);
    const std::string path = folder + "/game_info.plist";
    const std::string command =
        "python3 -c \"import plistlib,sys,timeit; d=plistlib.load(open(sys.argv[1],'rb')); n=2000; "
        "print(timeit.timeit(lambda: plistlib.dumps(d), number=n)/n)\" " +
        path + " 2>/dev/null";
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = -1;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) {
            if (pipe) pclose(pipe);
            state.SkipWithError("python3 with plistlib is not available");
            break;
        }
        pclose(pipe);
        state.SetIterationTime(seconds);
    }
    velmora_testing::resetProcessState();
    engine::FileUtils::getInstance()->removeDirectory(folder);
}
BENCHMARK(BM_PythonPlistlibToText)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
