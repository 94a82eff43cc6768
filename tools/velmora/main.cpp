// velmora: runs the game. With --headless it plays one run without a display, printing the log and a
// summary.

#include <cstdio>
#include <string>

#include "run/run_command.h"
#include "runner_options.h"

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
    return runOneCourse(options);
}
