#pragma once
// A fresh player data store for every case: a temporary writable folder, a temporary asset folder with
// small rules files written by the test, the engine's clock fixed at a known instant, a captured log,
// and every singleton freed again afterwards. restart() is a new launch over the same files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/game_control.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "services/language_manager.h"
#include "support/log_capture.h"
#include "support/test_paths.h"
#include "testing/process_state.h"

class GameControlTest : public ::testing::Test {
  protected:
    static constexpr double kStartTime = 1700000000.0;

    void SetUp() override {
        root_ = velmora_test::makeTempDir();
        ASSERT_FALSE(root_.empty());
        resetAll();
        configurePaths();
        engine::Clock::getInstance().setTime(kStartTime);
        lines_.clear();  // the capture counts from here: what came before is set-up
        writeAsset("parameters/Interface-en.json", R"({"stamina": "Stamina"})");
        writeConfiguration(5, 600);
    }

    void TearDown() override {
        resetAll();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static void resetAll() {
        engine::setAtomicWriteFaultForTests(engine::AtomicWriteStage::NONE);
        engine::setFileReadFaultForTests("", engine::FileReadStep::OPEN, 0);
        GameControl::destroyInstance();
        LanguageManager::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        velmora_testing::resetProcessState();
    }

    // A new launch: every singleton goes, the files stay, the clock keeps its time.
    void restart() {
        const double now = engine::Clock::getInstance().now();
        resetAll();
        configurePaths();
        engine::Clock::getInstance().setTime(now);
        lines_.clear();
    }

    GameControl* game() { return GameControl::getInstance(); }

    // Writes a file under the temporary asset folder.
    void writeAsset(const std::string& relative, const std::string& contents) const {
        writeFile(root_ + "/assets/" + relative, contents);
    }
    void removeAsset(const std::string& relative) const {
        std::filesystem::remove(std::filesystem::path(root_) / "assets" / relative);
    }

    // Configuration.xml with the given stamina rules and fixed values for the rest.
    void writeConfiguration(int maxStamina, int secondsPerStamina) const {
        writeAsset("parameters/Configuration.xml",
                   "<configuration>"
                   "<entry id=\"continue_cost\"><value>300</value></entry>"
                   "<entry id=\"stage_unlock_cost\"><value>1000</value></entry>"
                   "<entry id=\"container_capacity\"><value>20</value></entry>"
                   "<entry id=\"durability_per_glove\"><value>3</value></entry>"
                   "<entry id=\"starting_gold\"><value>500</value></entry>"
                   "<entry id=\"glove_cost_reduction\"><value>0.25</value></entry>"
                   "<entry id=\"daily_free_stamina\"><value>1</value></entry>"
                   "<entry id=\"max_stamina\"><value>" +
                       std::to_string(maxStamina) +
                       "</value></entry>"
                       "<entry id=\"seconds_per_stamina\"><value>" +
                       std::to_string(secondsPerStamina) +
                       "</value></entry>"
                       "<entry id=\"replay_experience_multiplier\"><value>0.5</value></entry>"
                       "</configuration>");
    }

    std::string savePath() const {
        return engine::FileUtils::getInstance()->getWritablePath() + "game_info.plist";
    }
    // The save file as it is on disk.
    engine::ValueMap savedData() const {
        return engine::FileUtils::getInstance()->getValueMapFromFile(savePath());
    }
    void writeSaveFile(const engine::ValueMap& data) const {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(data, savePath()));
    }
    // The save file's bytes as they are on disk, "" when it cannot be read.
    std::string saveFileBytes() const {
        std::string bytes;
        engine::FileUtils::getInstance()->getContents(savePath(), bytes);
        return bytes;
    }
    // The names in the writable folder, sorted.
    std::vector<std::string> writableEntries() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::FileUtils::getInstance()->getWritablePath())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    bool logged(const std::string& line) const { return log_.has(line); }
    bool loggedContaining(const std::string& fragment) const { return log_.contains(fragment); }

    std::string root_;
    velmora_test::LogCapture log_;
    std::vector<std::string>& lines_ = log_.lines;

  private:
    void configurePaths() const {
        engine::FileUtils::getInstance()->setWritablePath(root_ + "/writable");
        engine::FileUtils::getInstance()->setSearchPaths({root_ + "/assets"});
        // English, without asking the device.
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", 1);
    }

    static void writeFile(const std::string& path, const std::string& contents) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::writeFileAtomically(path, contents));
    }
};
