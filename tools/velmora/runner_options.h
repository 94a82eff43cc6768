#pragma once
// The runner's command line.

#include <string>

// The longest run: one day of game time, 5 184 000 frames at 60 a second, well inside the frame count.
constexpr int kMaxRunnerSeconds = 86400;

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
};

// Fills `options` from the arguments; false with a message in `error` on a bad argument or a combination
// that cannot be run.
bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error);
const std::string& runnerUsage();
