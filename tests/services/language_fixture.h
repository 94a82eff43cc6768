#pragma once
// A fresh writable folder, fresh singletons (settings store, files, device, language manager) and a
// captured log for every case. Language files are written into a private asset folder, or the build's
// asset folder is searched for the shipped ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "services/language_manager.h"
#include "support/log_capture.h"
#include "support/test_paths.h"

class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = velmora_test::makeTempDir();
        ASSERT_FALSE(root_.empty());
        resetAll();
        engine::FileUtils::getInstance()->setWritablePath(root_ + "/writable");
        engine::FileUtils::getInstance()->setSearchPaths({root_ + "/assets"});
        lines_.clear();  // the capture counts from here: what came before is set-up
    }

    void TearDown() override {
        resetAll();
        velmora_test::removeTempDir(root_);
    }

    static void resetAll() {
        LanguageManager::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        platform::Device::reset();
    }

    // A process restart that keeps the writable folder (and so the settings store's file).
    void restart() {
        const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
        const std::vector<std::string> search = engine::FileUtils::getInstance()->getSearchPaths();
        resetAll();
        engine::FileUtils::getInstance()->setWritablePath(writable);
        engine::FileUtils::getInstance()->setSearchPaths(search);
        lines_.clear();
    }

    static void setDevice(const std::string& language, const std::string& region) {
        platform::Device::getInstance().setLanguageCode(language);
        platform::Device::getInstance().setRegion(region);
    }

    // Writes parameters/Interface-<code>.json (or any relative name) under the private asset folder.
    void writeAsset(const std::string& relative, const std::string& contents) const {
        writeUnder(root_ + "/assets", relative, contents);
    }
    void writeDownloaded(const std::string& relative, const std::string& contents) const {
        writeUnder(engine::FileUtils::getInstance()->getWritablePath(), relative, contents);
    }

    // A small language file for each of the five codes whose "greeting" names its code.
    void writeLanguageFilesNamingTheirCode() const {
        for (const char* code : {"en", "ja", "zh-Hans", "zh-Hant", "es"}) {
            writeAsset(std::string("parameters/Interface-") + code + ".json",
                       std::string("{\"greeting\": \"hello from ") + code + "\"}");
        }
    }

    int countLogged(const std::string& line) const { return log_.count(line); }
    bool loggedContaining(const std::string& fragment) const { return log_.contains(fragment); }

    std::string root_;
    velmora_test::LogCapture log_;
    std::vector<std::string>& lines_ = log_.lines;

  private:
    static void writeUnder(const std::string& folder, const std::string& relative,
                           const std::string& contents) {
        const std::filesystem::path path = std::filesystem::path(folder) / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::writeFileAtomically(path.string(), contents));
    }
};
