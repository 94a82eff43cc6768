#pragma once
// The folders and files a run reads and writes, checked before it starts: a bad path ends the runner
// with a message naming it, instead of a run that reads nothing or writes somewhere else.

#include <string>

#include "runner_options.h"

// The file in the screenshot folder that gets the last frame.
std::string screenshotPath(const RunnerOptions& options);

// Checks the asset folder holds the game's assets, makes the data and screenshot folders when missing,
// and checks every output can be written. False with the path and the reason in `error`.
bool prepareRunnerFiles(const RunnerOptions& options, std::string& error);

// Writes `text` to the file at `path`; false with the path and the reason in `error`. `what` names the
// file in the message ("the summary file").
bool writeTextFile(const std::string& what, const std::string& path, const std::string& text,
                   std::string& error);
