// velmora: runs the game. With --headless it plays without a display: one run printing the log and a
// summary, with --campaign a run through the stage map, or with --sweep the balancing runs over every
// classroom stage.

#include <cstdio>
#include <string>

#include "run/run_command.h"
#include "runner_options.h"
#include "sweep/sweep_command.h"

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
        std::fprintf(stderr, "velmora: the desktop window is not built yet; run with --headless\n");
        return kExitBadArguments;
    }
    if (options.sweep) return runSweep(options, argc, argv);
    return options.campaign > 0 ? runCampaign(options) : runOneCourse(options);
}
