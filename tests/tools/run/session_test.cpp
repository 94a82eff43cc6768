// A run of the session from launch to its end with players of the test's own: one that plays the first
// stage's copy lesson as a player does and lets the class do the rest, and one that never touches. The
// summaries say what the game did; the same seed and touches play the same run, and a recording of a run
// plays it again.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "battle/battle_grid.h"
#include "battle/game.h"
#include "run/recording.h"
#include "run/replay_player.h"
#include "run/run_player.h"
#include "run/run_session.h"
#include "run/run_summary.h"
#include "services/engine/core/value.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/plist.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"
#include "testing/scene_query.h"
#include "tools/file_text.h"

namespace velmora_test {
namespace {

// Waits for the copy lesson to hold the battle, gives its guide the time to come up, then drags the
// characters bar's first box onto the seat the lesson marks; nothing else.
class CopyLessonPlayer : public RunPlayer {
  public:
    void step(velmora_testing::HeadlessApp& app) override {
        if (copied_) return;
        engine::Scene* scene = app.runningScene();
        Game* game = scene ? velmora_testing::findFirstOfType<Game>(scene) : nullptr;
        if (!game || !game->isTutorialPaused()) return;
        if (++heldFrames_ < kGuideFrames) return;
        const engine::Vec2 firstBarBox(40.f, 135.f);
        app.drag(firstBarBox, battle_grid::cellCentre(2.f, 0.f), 10);
        copied_ = true;
    }
    bool hasGivenUp() const override { return false; }

  private:
    static constexpr int kGuideFrames = 150;
    int heldFrames_ = 0;
    bool copied_ = false;
};

// Gives up as soon as the first wave has started.
class QuittingPlayer : public RunPlayer {
  public:
    void step(velmora_testing::HeadlessApp& app) override {
        engine::Scene* scene = app.runningScene();
        Game* game = scene ? velmora_testing::findFirstOfType<Game>(scene) : nullptr;
        if (game && game->isStarted()) gaveUp_ = true;
    }
    bool hasGivenUp() const override { return gaveUp_; }

  private:
    bool gaveUp_ = false;
};

class IdlePlayer : public RunPlayer {
  public:
    void step(velmora_testing::HeadlessApp&) override {}
    bool hasGivenUp() const override { return false; }
};

// The summary without the two figures that measure the machine.
std::string withoutWallTime(RunSummary summary) {
    summary.wallSeconds = 0.0;
    summary.simulatedPerWall = 0.0;
    return summaryJson(summary);
}

class SessionTest : public ::testing::Test {
  protected:
    // A run over a fresh data folder of its own; `data` names it under the test's folder.
    RunSummary play(RunPlayer& player, long seed, const std::string& data, double seconds = 600.0) {
        SessionSetup setup;
        setup.assetsFolder = assetsDir();
        setup.dataFolder = tmp.path() + "/" + data;
        setup.course = "1時間目";
        setup.seed = seed;
        setup.seconds = seconds;
        setup.echoLog = false;
        return playWith(setup, player);
    }

    RunSummary playWith(const SessionSetup& setup, RunPlayer& player) {
        session = std::make_unique<RunSession>(setup, player);
        RunSummary summary;
        EXPECT_TRUE(session->play(summary)) << "the launch failed";
        return summary;
    }

    std::string saveFile(const std::string& data) const {
        return readWhole(tmp.path() + "/" + data + "/game_info.plist");
    }

    TempFolder tmp;
    std::unique_ptr<RunSession> session;
};

TEST_F(SessionTest, TheCopyLessonAndTheClassClearTheFirstStage) {
    CopyLessonPlayer player;
    const RunSummary summary = play(player, 1, "data");
    EXPECT_EQ(summary.result, RunResult::Cleared);
    EXPECT_EQ(summary.course, "1時間目");
    EXPECT_EQ(summary.stars, 5);
    ASSERT_TRUE(summary.conditions.has_value());
    EXPECT_TRUE(summary.conditions->nakamuraFullHp);
    EXPECT_TRUE(summary.conditions->noContinues);
    EXPECT_TRUE(summary.conditions->noStudentsFainted);
    EXPECT_TRUE(summary.conditions->shujinkouNotFainted);
    EXPECT_EQ(summary.wavesReached, 3);
    EXPECT_EQ(summary.waveCount, 3);
    EXPECT_EQ(summary.livesLeft, 10);
    EXPECT_EQ(summary.charactersPlaced, 1);
    EXPECT_EQ(summary.costSpent, 50) << "one copy of umehara";
    EXPECT_EQ(summary.continues, 0);
    EXPECT_EQ(summary.restarts, 0);
    // A first clear, and a perfect one: the base loot, then the perfect-clear loot.
    EXPECT_EQ(summary.experienceGranted, 65);
    EXPECT_EQ(summary.goldGranted, 100);
    EXPECT_EQ(summary.loot, (std::map<std::string, int>{{"exotic_matter", 2}, {"umehara_item", 1}}));
    EXPECT_EQ(summary.touches, 1) << "one drag";
    EXPECT_EQ(session->touches().size(), 12u) << "its press, ten moves and its release";
}

TEST_F(SessionTest, APlayerWhoNeverTouchesWaitsAtTheCopyLessonUntilTheTimeIsUp) {
    IdlePlayer player;
    const RunSummary summary = play(player, 1, "data", 60.0);
    EXPECT_EQ(summary.result, RunResult::TimedOut);
    EXPECT_EQ(summary.frames, 3601u) << "the launch frame and a minute";
    EXPECT_EQ(summary.stars, 0);
    EXPECT_FALSE(summary.conditions.has_value());
    EXPECT_EQ(summary.wavesReached, 1);
    EXPECT_EQ(summary.experienceGranted, 0);
    EXPECT_EQ(summary.goldGranted, 0);
    EXPECT_TRUE(summary.loot.empty());
    EXPECT_EQ(summary.touches, 0);
}

TEST_F(SessionTest, APlayerWhoGivesUpEndsTheRunDefeatedAndItsReplayGivesUpAtTheSameFrame) {
    QuittingPlayer player;
    const RunSummary quit = play(player, 1, "quit");
    EXPECT_EQ(quit.result, RunResult::Defeated);
    EXPECT_EQ(quit.wavesReached, 1);
    EXPECT_FALSE(quit.conditions.has_value());

    Recording recording;
    recording.course = "1時間目";
    recording.seed = 1;
    recording.policy = "passive";
    recording.fresh = true;
    recording.endFrame = quit.frames;
    recording.gaveUp = true;
    ReplayPlayer replay(recording);
    const RunSummary replayed = play(replay, 1, "replayed");
    EXPECT_EQ(replayed.result, RunResult::Defeated);
    EXPECT_EQ(replayed.frames, quit.frames);
}

TEST_F(SessionTest, TheSameSeedAndTouchesPlayTheSameRunAndWriteTheSameSave) {
    CopyLessonPlayer first;
    const RunSummary one = play(first, 7, "first");
    CopyLessonPlayer second;
    const RunSummary two = play(second, 7, "second");
    EXPECT_EQ(withoutWallTime(one), withoutWallTime(two));
    EXPECT_EQ(saveFile("first"), saveFile("second"));
    EXPECT_FALSE(saveFile("first").empty());
}

TEST_F(SessionTest, AnotherSeedPlaysAnotherRun) {
    CopyLessonPlayer first;
    const RunSummary one = play(first, 1, "first");
    CopyLessonPlayer second;
    const RunSummary two = play(second, 3, "second");
    // Damage spread, critical hits and drops come from the stream: the fight takes another course (not
    // with every pair of seeds: with 2 this stage happens to go as with 1).
    EXPECT_TRUE(one.frames != two.frames || one.saveDigest != two.saveDigest)
        << "both runs took " << one.frames << " frames and saved " << one.saveDigest;
}

TEST_F(SessionTest, ARecordedRunPlaysBackToTheSameSummaryAndSave) {
    CopyLessonPlayer player;
    const RunSummary recorded = play(player, 3, "recorded");
    Recording recording;
    recording.course = "1時間目";
    recording.seed = 3;
    recording.policy = "active";
    recording.fresh = true;
    recording.touches = session->touches();
    recording.endFrame = recorded.frames;
    // Through the file format and back, as --record and --replay take it.
    Recording readBack;
    std::string error;
    ASSERT_TRUE(readRecording(recordingText(recording), readBack, error)) << error;

    ReplayPlayer replay(readBack);
    RunSummary replayed = play(replay, 3, "replayed");
    replayed.policy = recorded.policy;
    EXPECT_EQ(withoutWallTime(replayed), withoutWallTime(recorded));
    EXPECT_EQ(saveFile("replayed"), saveFile("recorded"));
    EXPECT_EQ(replay.lateTouches(), 0);
    EXPECT_EQ(replay.touchesLeft(), 0u);
}

// The save's stamina count, or -1.
int savedStamina(const std::string& saveText) {
    engine::Value root;
    if (!engine::plist::parse(saveText, root) || root.getType() != engine::Value::Type::MAP) return -1;
    const auto found = root.asValueMap().find("current_time_seeds");
    return found == root.asValueMap().end() ? -1 : found->second.asInt();
}

TEST_F(SessionTest, AnotherRunOfThePlayerComesBackLaterWithTheStaminaBarRefilled) {
    CopyLessonPlayer first;
    ASSERT_EQ(play(first, 1, "player").result, RunResult::Cleared);
    EXPECT_EQ(savedStamina(saveFile("player")), 38) << "a full bar of 40 less the stage's 2";
    CopyLessonPlayer second;
    ASSERT_EQ(play(second, 1, "player").result, RunResult::Cleared);
    EXPECT_EQ(savedStamina(saveFile("player")), 38) << "the bar refilled while the player was away";
}

TEST_F(SessionTest, TheRunsSpeedComesBackAfterEveryTutorialSetsTheGameToItsNormalSpeed) {
    CopyLessonPlayer atNormalSpeed;
    const RunSummary normal = play(atNormalSpeed, 1, "normal");
    SessionSetup setup;
    setup.assetsFolder = assetsDir();
    setup.dataFolder = tmp.path() + "/fast";
    setup.course = "1時間目";
    setup.speed = 2.f;
    setup.echoLog = false;
    CopyLessonPlayer atDoubleSpeed;
    const RunSummary fast = playWith(setup, atDoubleSpeed);
    EXPECT_EQ(fast.result, RunResult::Cleared);
    // The copy lesson puts the game back to its normal speed; had the run's speed not come back, the
    // waves after it would take as many frames as at speed 1.
    EXPECT_LT(fast.frames, normal.frames * 6 / 10) << normal.frames << " frames at speed 1";
}

}  // namespace
}  // namespace velmora_test
