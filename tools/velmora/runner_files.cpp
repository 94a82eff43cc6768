/*
 * Checks the paths of a run before it starts and does the plain file work around it: removing a
 * player's files, reading a text and writing one. The functions that can fail return false and put
 * a message with the path and the reason in the caller's string. File system calls use the error
 * code forms, so a bad path is reported through that message and not by an exception.
 */
#include "runner_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "data/save_keys.h"
#include "run/screenshots.h"

namespace fs = std::filesystem;

namespace {

// Every asset folder the game can run on has its rules file.
constexpr const char* kAssetThatMustBeThere = "parameters/Configuration.xml";

std::string quoted(const std::string& what, const std::string& path) {
    return what + " '" + path + "'";
}

// The tests go from the general to the particular, so the message names the first thing that is
// wrong: nothing there, a file in its place, or a folder without the rules file.
bool checkAssetFolder(const std::string& folder, std::string& error) {
    std::error_code ignored;
    const fs::file_status status = fs::status(folder, ignored);
    if (!fs::exists(status)) {
        error = quoted("the asset folder", folder) + " does not exist";
    } else if (!fs::is_directory(status)) {
        error = quoted("the asset folder", folder) + " is a file, not a folder";
    } else if (!fs::is_regular_file(fs::path(folder) / kAssetThatMustBeThere, ignored)) {
        error = quoted("the asset folder", folder) + " has no game assets in it: '" + kAssetThatMustBeThere +
                "' is missing";
    } else {
        return true;
    }
    return false;
}

// A folder the run writes into: made when missing, refused when it is a file or cannot be written.
bool prepareFolder(const std::string& what, const std::string& folder, std::string& error) {
    std::error_code failure;
    const fs::file_status status = fs::status(folder, failure);
    if (fs::exists(status) && !fs::is_directory(status)) {
        error = quoted(what, folder) + " is a file, not a folder";
        return false;
    }
    // create_directories also answers false when it had nothing to make, so only false together
    // with an error code is a failure.
    if (!fs::exists(status) && !fs::create_directories(folder, failure) && failure) {
        error = quoted(what, folder) + " cannot be made: " + failure.message();
        return false;
    }
    // Making a file in a folder needs both the right to write to it and the right to enter it, so
    // both are asked for.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = quoted(what, folder) + " cannot be written to: " + std::strerror(errno);
        return false;
    }
    return true;
}

// Opens the file for appending, as writing it later will need, and removes it again if it was not there.
bool checkWritable(const std::string& what, const std::string& path, std::string& error) {
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        error = quoted(what, path) + " cannot be written: it is a folder";
        return false;
    }
    // Asked before the file is opened, because opening for appending creates a missing file and
    // the answer would then be yes in both cases.
    const bool existed = fs::exists(path, ignored);
    // Append mode leaves an existing file's contents alone; "w" would empty an earlier summary
    // before the run has anything to replace it with.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        error = quoted(what, path) + " cannot be written: " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    if (!existed) fs::remove(path, ignored);
    return true;
}

}  // namespace

std::string saveFilePath(const std::string& dataFolder) {
    return dataFolder + "/" + save_keys::kFileName;
}

std::string settingsFilePath(const std::string& dataFolder) {
    return dataFolder + "/" + kSettingsFileName;
}

bool prepareRunnerFiles(const RunnerOptions& options, std::string& error) {
    // The asset folder comes first because its check makes nothing: when it is wrong, no data or
    // screenshot folder is left behind.
    if (!checkAssetFolder(options.assetsFolder, error)) return false;
    // A sweep chooses its own data folders, so the default one is not made for it.
    if (!options.sweep && !prepareFolder("the data folder", options.dataFolder, error)) return false;
    if (!options.screenshotFolder.empty()) {
        if (!prepareFolder("the screenshot folder", options.screenshotFolder, error)) return false;
        if (!checkWritable("the picture", Screenshots::lastFramePath(options.screenshotFolder), error)) {
            return false;
        }
    }
    const std::pair<const char*, const std::string*> outputs[] = {
        {"the summary file", &options.jsonPath},
        {"the recording", &options.recordPath},
        {"the table", &options.tablePath},
    };
    for (const auto& [what, path] : outputs) {
        if (!path->empty() && !checkWritable(what, *path, error)) return false;
    }
    return true;
}

bool removePlayerFiles(const std::string& dataFolder, std::vector<std::string>& removed, std::string& error) {
    removed.clear();
    for (const std::string& path : {saveFilePath(dataFolder), settingsFilePath(dataFolder)}) {
        std::error_code failure;
        // A false without an error code means the file was not there, which is fine for a new
        // player. If the settings cannot be removed after the save file was, removed still names
        // the save file.
        if (fs::remove(path, failure)) {
            removed.push_back(fs::path(path).filename().string());
        } else if (failure) {
            error = quoted("the player's file", path) + " cannot be removed: " + failure.message();
            return false;
        }
    }
    return true;
}

std::string absolutePath(const std::string& path) {
    std::error_code ignored;
    // On failure the result is empty and the path is returned as given. Otherwise the dots are
    // resolved by text alone, without looking at links: "a/../b" from /w gives "/w/b".
    const fs::path absolute = fs::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

bool readTextFile(const std::string& what, const std::string& path, std::string& text, std::string& error) {
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        error = quoted(what, path) + " cannot be read: it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = quoted(what, path) + " cannot be read: " + std::strerror(errno);
        return false;
    }
    // An empty file is read as an empty text and is no error. The caller's text is only replaced
    // at the end, so it keeps its old value when the result is false.
    std::ostringstream whole;
    whole << in.rdbuf();
    if (in.bad()) {
        error = quoted(what, path) + " cannot be read: " + std::strerror(errno);
        return false;
    }
    text = whole.str();
    return true;
}

bool writeTextFile(const std::string& what, const std::string& path, const std::string& text,
                   std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = quoted(what, path) + " cannot be written: " + std::strerror(errno);
        return false;
    }
    // Flushing here brings out errors that buffering would hide, such as a full disk.
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    // Kept now because fclose may change errno. The file is closed whether or not the write
    // worked, and the message uses the error of the step that failed first.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    error = quoted(what, path) + " cannot be written: " + std::strerror(written ? errno : writeError);
    return false;
}
