#pragma once
// `velmora --headless --sweep`: balancing runs over the pack's classroom stages (docs/runner.md). Returns
// the exit status (runner_options.h).

struct RunnerOptions;

// `argc` and `argv` are the runner's own, for the command line the table file names.
int runSweep(const RunnerOptions& options, int argc, char** argv);
