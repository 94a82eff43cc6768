#pragma once
// The game launched headless over the build's asset folder and a fresh writable folder, with the rules
// loaded, a classroom stage entered through the loading hub, and a player looking at the screen before
// every frame, as a run's session has it. Rooms and zombie kinds of a test's own can be written into the
// writable folder, which is searched before the assets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "battle/game.h"
#include "run/run_player.h"
#include "services/game_language.h"
#include "support/game_test.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

namespace velmora_test {

class BotTest : public GameTest {
  protected:
    // One random stream launch after launch, so that one game is played the same way again.
    void adjustOptions(velmora_testing::HeadlessOptions& options) override { options.randomSeed = 1; }

    // Launches the game (rules loaded) in `language`, then goes through the hub into the stage; false
    // when no battle came up within a few seconds.
    bool startStage(const std::string& course, GameLanguage language = GameLanguage::English);
    // A new launch of the process for a new player (the save file and the settings removed first), then
    // the same road into the stage.
    bool relaunchAsNewPlayer(const std::string& course);

    // Frames, with `player` looking before each (it may run frames of its own for its gestures), until
    // `done` answers true or `maxSeconds` of app time pass; returns whether `done` answered true.
    bool play(RunPlayer& player, const std::function<bool()>& done, double maxSeconds);
    std::unique_ptr<RunPlayer> bot(const std::string& policy) const;
    bool enterStage(const std::string& course);

    // The running battle, or nothing.
    Game* game() const;
    bool rewardsShown() const;
    // Every touch the game was handed since the stage was entered.
    std::vector<velmora_testing::TouchRecord> touches;
};

}  // namespace velmora_test
