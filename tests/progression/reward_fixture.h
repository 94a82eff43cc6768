#pragma once
// The rewards screen launched headless as the game's first scene, over the build's asset folder (real
// sheets, language files and sounds) and a fresh writable folder holding small rules files of the test's
// own, searched before the asset folder. A case sets up the player's progress before the screen is
// made, then reads the screen, taps it as a player would, and reads the save file.
//
// Rules: container capacity 50, replayed stages pay half their experience. Stages:
//   "1時間目": 25 experience; first clear 100 gold and 1 umehara_item; first perfect clear 3 exotic matter.
//   "2時間目": 40 experience; no first-clear loot; first perfect clear 1 time seed.
//   "3時間目": 10 experience; no loot.
// The protagonist's levels cost 50, 60, then 1000; his damage 100 rises by 50, then by 25. The other
// students' levels cost 20 each.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "data/game_control.h"
#include "progression/reward.h"
#include "progression/room_cleared_info.h"
#include "services/confirmation_box.h"
#include "support/sound_recorder.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

class RewardTest : public ::testing::Test {
  public:
    // The exotic matter every new player starts with, and the rules' container capacity.
    static constexpr int kStartingExoticMatter = 2;
    static constexpr int kContainerCapacity = 50;

  protected:
    void SetUp() override;
    void TearDown() override;

    // A clear of `course` (stage number from its id) with the four conditions as given.
    static RoomClearedInfo clear(const std::string& course, bool nakamuraFullHp, bool noContinues,
                                 bool noStudentsFainted, bool shujinkouNotFainted);
    static RoomClearedInfo perfectClear(const std::string& course) {
        return clear(course, true, true, true, true);
    }

    // Launches with the rewards screen of `info` as the first scene; `before` sets up the player's
    // progress (and settings) once the rules are read and before the screen is made.
    void open(const RoomClearedInfo& info, const std::function<void(GameControl&)>& before = {});
    // A new launch of the process over the same files, on an empty scene: a kill, and the game started again.
    void relaunch();

    Reward* screen() const;
    // The boxes over the screen, in drawing order.
    std::vector<ConfirmationBox*> boxes() const;
    ConfirmationBox* topBox() const;
    // The title (first line) of a box.
    static std::string titleOf(const ConfirmationBox* box);
    // Every text in a box's content, panels included.
    static std::vector<std::string> textsOf(const ConfirmationBox* box);
    // Taps the button of the top box.
    void closeTopBox();
    engine::Button* closeButton() const;
    void tapClose();
    // The condition and count labels, in creation order.
    std::vector<engine::Label*> screenLabels() const;
    // The sprites of the screen's content panel in order of arrival: the clear banner, the stars, then
    // the four condition marks.
    std::vector<engine::Sprite*> contentSprites() const;
    // The title a level-up box of `student` carries.
    static std::string levelUpTitle(const std::string& student);
    static std::string text(const std::string& key);

    // Whether the game has moved on to the loading hub on its way to the stage map.
    bool leftForTheStageMap() const;
    // The level-up sounds played since launch.
    int levelUpSounds() const;

    // The save file as it is on disk.
    engine::ValueMap savedData() const;
    int savedInt(const std::string& key) const;

    bool logged(const std::string& line) const { return app->logged(line); }

    velmora_test::TempFolder writable;
    AppDelegate delegate;
    std::unique_ptr<velmora_testing::HeadlessApp> app;
    std::vector<velmora_test::HeardSound> soundsPlayed;

  private:
    void writeRulesFile(const std::string& name, const std::string& contents) const;
};
