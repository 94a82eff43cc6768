#pragma once
// `velmora --headless` without --sweep: one run, from checking what it is given to writing what it made.
// Each returns the exit status (runner_options.h).

struct RunnerOptions;

// A run of one course.
int runOneCourse(const RunnerOptions& options);
// A campaign run through the stage map (--campaign N).
int runCampaign(const RunnerOptions& options);
