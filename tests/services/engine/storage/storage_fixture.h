#pragma once
// A fresh temporary folder as the writable folder, fresh singletons and a captured log for every case.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/engine/core/log.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "support/log_capture.h"
#include "support/test_paths.h"

class StorageTest : public ::testing::Test {
  public:  // the helpers serve table rows too
    void SetUp() override {
        root_ = velmora_test::makeTempDir();
        ASSERT_FALSE(root_.empty());
        resetSingletons();
        engine::FileUtils::getInstance()->setWritablePath(root_ + "/writable");
        lines_.clear();  // the capture counts from here: what came before is set-up
    }

    void TearDown() override {
        resetSingletons();
        velmora_test::removeTempDir(root_);
    }

    static void resetSingletons() {
        engine::setAtomicWriteFaultForTests(engine::AtomicWriteStage::NONE);
        engine::setFileReadFaultForTests("", engine::FileReadStep::OPEN, 0);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }

    // Creates the file (and its folders) under the temporary root; returns its path.
    std::string makeFile(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path path = std::filesystem::path(root_) / relative;
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(engine::writeFileAtomically(path.string(), contents));
        return path.string();
    }

    std::vector<std::string> entriesOf(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    bool logged(const std::string& fragment) const { return log_.contains(fragment); }

    std::string root_;
    velmora_test::LogCapture log_;
    std::vector<std::string>& lines_ = log_.lines;
};
