#pragma once
// `velmora --headless` without --sweep: one run, from checking what it is given to writing what it made.
// Returns the exit status (runner_options.h).

struct RunnerOptions;

int runOneCourse(const RunnerOptions& options);
