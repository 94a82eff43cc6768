#include "runner_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Every asset folder the game can run on has its rules file.
constexpr const char* kAssetThatMustBeThere = "parameters/Configuration.xml";

std::string quoted(const std::string& what, const std::string& path) {
    return what + " '" + path + "'";
}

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
    if (!fs::exists(status) && !fs::create_directories(folder, failure) && failure) {
        error = quoted(what, folder) + " cannot be made: " + failure.message();
        return false;
    }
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
    const bool existed = fs::exists(path, ignored);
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

std::string screenshotPath(const RunnerOptions& options) {
    return options.screenshotFolder + "/last_frame.png";
}

bool prepareRunnerFiles(const RunnerOptions& options, std::string& error) {
    if (!checkAssetFolder(options.assetsFolder, error)) return false;
    if (!prepareFolder("the data folder", options.dataFolder, error)) return false;
    if (!options.screenshotFolder.empty()) {
        if (!prepareFolder("the screenshot folder", options.screenshotFolder, error)) return false;
        if (!checkWritable("the picture", screenshotPath(options), error)) return false;
    }
    return options.jsonPath.empty() || checkWritable("the summary file", options.jsonPath, error);
}

bool writeTextFile(const std::string& what, const std::string& path, const std::string& text,
                   std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = quoted(what, path) + " cannot be written: " + std::strerror(errno);
        return false;
    }
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    error = quoted(what, path) + " cannot be written: " + std::strerror(written ? errno : writeError);
    return false;
}
