#pragma once
// The folders and files a run reads and writes, checked before it starts: a bad path ends the runner
// with a message naming it, instead of a run that reads nothing or writes somewhere else.

#include <string>
#include <vector>

#include "runner_options.h"

// The files of the data folder that make a player: the save file and the engine's settings store.
constexpr const char* kSettingsFileName = "UserDefault.plist";
std::string saveFilePath(const std::string& dataFolder);
std::string settingsFilePath(const std::string& dataFolder);

// Checks the asset folder holds the game's assets, makes the data and screenshot folders when missing,
// and checks every output can be written. False with the path and the reason in `error`.
bool prepareRunnerFiles(const RunnerOptions& options, std::string& error);

// A new player: removes the save file and the settings of the data folder (nothing else), naming in
// `removed` those that were there. False with the path and the reason when one cannot be removed.
bool removePlayerFiles(const std::string& dataFolder, std::vector<std::string>& removed, std::string& error);

// The path from the root, for the engine's folders.
std::string absolutePath(const std::string& path);

// Reads the whole file; false with the path and the reason in `error`. `what` names the file in the
// message ("the recording").
bool readTextFile(const std::string& what, const std::string& path, std::string& text, std::string& error);

// Writes `text` to the file at `path`; false with the path and the reason in `error`. `what` names the
// file in the message ("the summary file").
bool writeTextFile(const std::string& what, const std::string& path, const std::string& text,
                   std::string& error);
