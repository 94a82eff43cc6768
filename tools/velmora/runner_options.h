#pragma once
// The runner's command line.

#include <string>

// The longest run: one day of game time, 5 184 000 frames at 60 a second, well inside the frame count.
constexpr int kMaxRunnerSeconds = 86400;
// Bounds of the sweep's counts: a sweep past these is a typing mistake, not a plan.
constexpr int kMaxSweepSeeds = 10000;
constexpr int kMaxSweepJobs = 1024;

// Exit statuses.
constexpr int kExitDone = 0;
constexpr int kExitRunFailed = 1;     // the launch failed or an output could not be written
constexpr int kExitBadArguments = 2;  // an argument, a path or a course cannot be used; nothing ran

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    std::string assetsFolder;
    std::string dataFolder;
    std::string jsonPath;
    std::string screenshotFolder;
    // Game seconds between pictures; 0 takes only the last frame's.
    double shotEvery = 0.0;
    double seconds = 3600.0;
    float speed = 1.0f;
    std::string course = "1時間目";
    bool fresh = false;
    long seed = 1;
    std::string policy = "active";
    std::string recordPath;
    std::string replayPath;
    bool stopAtBattle = false;
    bool quiet = false;
    // A campaign run through the stage map until this room number is cleared; 0 for a run of `course`.
    int campaign = 0;

    bool sweep = false;
    int sweepSeeds = 10;
    // 0: one job per core.
    int sweepJobs = 0;
    // Room numbers, both included; 0 and 0 for every classroom stage.
    int firstStage = 0;
    int lastStage = 0;
    std::string tablePath;
};

// Fills `options` from the arguments; false with a message in `error` on a bad argument or a combination
// that cannot be run.
bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error);
const std::string& runnerUsage();
