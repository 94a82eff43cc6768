#pragma once
// The runner's command line.

#include <string>

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    std::string assetsFolder;
    std::string dataFolder;
    std::string jsonPath;
    std::string screenshotFolder;
    double seconds = 5.0;
    float speed = 1.0f;
};

// Fills `options` from the arguments; false with a message in `error` on a bad argument.
bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error);
const char* runnerUsage();
