// A campaign run of a small campaign of the test's own, from a new player through the stage map with the
// active bot: both stages cleared in order, a chapter and a conversation read on the way to the next
// stage, and a player out of stamina without a drink waiting on the run's clock before going on (also
// where a chapter sends the player back to the map for want of it).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bot/bot_player.h"
#include "data/save_keys.h"
#include "run/campaign_summary.h"
#include "run/run_session.h"
#include "services/engine/core/value.h"
#include "services/engine/storage/plist.h"
#include "services/language_manager.h"
#include "support/campaign_files.h"
#include "support/room_files.h"
#include "support/test_paths.h"
#include "tools/bot/losing_room.h"
#include "tools/file_text.h"

namespace velmora_test {
namespace {

// The property list's value under `key`, or nothing.
engine::Value plistValue(const std::string& path, const std::string& key) {
    engine::Value root;
    if (!engine::plist::parse(readWhole(path), root) || root.getType() != engine::Value::Type::MAP) return {};
    const auto found = root.asValueMap().find(key);
    return found == root.asValueMap().end() ? engine::Value() : found->second;
}

class CampaignTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }

    std::string data() const { return tmp.path() + "/data"; }

    CampaignSummary play(int goal, double seconds = 900.0) {
        SessionSetup setup;
        setup.assetsFolder = assetsDir();
        setup.dataFolder = data();
        setup.seed = 1;
        setup.speed = 4.f;
        setup.seconds = seconds;
        setup.echoLog = false;
        setup.campaign = goal;
        setup.roomNumbers = {{"1時間目", 1}, {"2時間目", 2}, {"3時間目", 3}};
        std::string error;
        std::unique_ptr<RunPlayer> player = makeCampaignPlayer(
            "active",
            [](const std::string& key) { return LanguageManager::getInstance()->getStringForKey(key); },
            error);
        EXPECT_TRUE(player) << error;
        CampaignSummary summary;
        if (!player) return summary;
        RunSession session(setup, *player);
        EXPECT_TRUE(session.playCampaign(summary)) << "the launch failed";
        return summary;
    }

    TempFolder tmp;
};

TEST_F(CampaignTest, ANewPlayerClearsBothStagesThroughTheMapAndTurnsTheLevelUpsToAutomatic) {
    ASSERT_TRUE(writeCampaignFiles(data(), 2, {}));
    const CampaignSummary summary = play(2);
    EXPECT_EQ(summary.stopped, CampaignStop::Reached) << campaignSummaryText(summary);
    ASSERT_EQ(summary.stages.size(), 2u) << campaignSummaryText(summary);
    EXPECT_EQ(summary.stages[0].course, "1時間目");
    EXPECT_EQ(summary.stages[1].course, "2時間目");
    for (const CampaignStage& stage : summary.stages) {
        EXPECT_EQ(stage.tries, 1) << stage.course;
        EXPECT_GE(stage.stars, 1) << stage.course;
    }
    EXPECT_EQ(summary.staminaWaits, 0);
    EXPECT_GT(summary.experienceGranted, 0);
    EXPECT_GT(summary.goldGranted, 0);
    EXPECT_EQ(plistValue(data() + "/game_info.plist", save_keys::kLastCompletedStage).asInt(), 2);
    // The tutorial opened the level-up box, where the bot turned the mode to automatic.
    EXPECT_TRUE(plistValue(data() + "/UserDefault.plist", "exp_tutorial_shown").asBool());
    EXPECT_TRUE(plistValue(data() + "/UserDefault.plist", "auto_level_up").asBool());
}

// Whether the save's unlocked characters include `character`.
bool unlockedInSave(const std::string& path, const std::string& character) {
    const engine::Value unlocked = plistValue(path, save_keys::kUnlockedCharacters);
    if (unlocked.getType() != engine::Value::Type::VECTOR) return false;
    for (const engine::Value& name : unlocked.asValueVector()) {
        if (name.asString() == character) return true;
    }
    return false;
}

TEST_F(CampaignTest, AChapterAndAConversationAreReadOnTheWayToTheNextStage) {
    ASSERT_TRUE(writeCampaignFiles(data(), 2, {{1, {"Recess", "hara"}}}, {{2, "before_second"}}));
    const CampaignSummary summary = play(2);
    EXPECT_EQ(summary.stopped, CampaignStop::Reached) << campaignSummaryText(summary);
    ASSERT_EQ(summary.stages.size(), 2u) << campaignSummaryText(summary);
    EXPECT_EQ(summary.stages[1].course, "2時間目");
    EXPECT_EQ(summary.stages[1].tries, 1);
    EXPECT_EQ(summary.chapters, std::vector<std::string>{"Recess"});
    EXPECT_EQ(summary.conversations, std::vector<std::string>{"before_second"});
    EXPECT_EQ(plistValue(data() + "/game_info.plist", save_keys::kLastCompletedManga).asInt(), 1)
        << "read to its end";
    EXPECT_TRUE(unlockedInSave(data() + "/game_info.plist", "hara"));
    const std::string text = campaignSummaryText(summary);
    EXPECT_NE(text.find("  chapters              Recess\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  conversations         before_second\n"), std::string::npos) << text;
    const std::string json = campaignSummaryJson(summary);
    EXPECT_NE(json.find("\"chapters\": [\n        \"Recess\"\n    ]"), std::string::npos) << json;
}

TEST_F(CampaignTest, TheStartingGoldsWayToTheShopEndsOnTheTitleScreenAndTheRunTakesTheRoadBackToTheMap) {
    ASSERT_TRUE(writeCampaignFiles(data(), 3, {}));
    // Past the second stage the map gives the starting gold, whose box leads to the shop, which is the
    // title screen until the shop exists.
    const CampaignSummary summary = play(3);
    EXPECT_EQ(summary.stopped, CampaignStop::Reached) << campaignSummaryText(summary);
    ASSERT_EQ(summary.stages.size(), 3u) << campaignSummaryText(summary);
    EXPECT_EQ(summary.stages[2].course, "3時間目");
    // A new player's gold, the stages' and the rules' 500 of the gift.
    EXPECT_GE(plistValue(data() + "/game_info.plist", save_keys::kCurrentGold).asInt(),
              summary.goldGranted + 500);
    EXPECT_FALSE(plistValue(data() + "/UserDefault.plist", "give_starting_gold").asBool());
}

TEST_F(CampaignTest, AStageLostFiveTimesInARowFromTheMapStopsTheRun) {
    ASSERT_TRUE(writeRoomFiles(data(), kLosingRoom, losingRoomBody(), losingWaves(1)));
    ASSERT_TRUE(writeFile(data() + "/parameters/ZombieParameters.xml", bruteKind()));
    ASSERT_TRUE(writeFile(data() + "/parameters/Mangas.xml", "<!-- no chapters -->\n"));
    const CampaignSummary summary = play(1);
    EXPECT_EQ(summary.stopped, CampaignStop::Lost) << campaignSummaryText(summary);
    EXPECT_EQ(summary.stoppedAt, kLosingRoom);
    EXPECT_TRUE(summary.stages.empty());
    EXPECT_EQ(plistValue(data() + "/game_info.plist", save_keys::kLastCompletedStage).asInt(), 0);
}

// Rewrites the save's values under the given keys.
bool rewriteSave(const std::string& path, const engine::ValueMap& values) {
    engine::Value root;
    if (!engine::plist::parse(readWhole(path), root) || root.getType() != engine::Value::Type::MAP)
        return false;
    engine::ValueMap save = root.asValueMap();
    for (const auto& [key, value] : values) save[key] = value;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << engine::plist::serialize(save);
    return true;
}

// No stamina and no drink; a reference moment past any the clock reaches, so the day away between runs
// credits nothing (the game takes such a reference back to the present).
bool spendAllStamina(const std::string& savePath) {
    return rewriteSave(savePath, {{save_keys::kCurrentTimeSeeds, engine::Value(0)},
                                  {save_keys::kCurrentEnergyDrinks, engine::Value(0)},
                                  {save_keys::kLastAbsoluteTime, engine::Value(2e11)}});
}

TEST_F(CampaignTest, APlayerOutOfStaminaWithoutADrinkWaitsOnTheClockAndGoesOn) {
    ASSERT_TRUE(writeCampaignFiles(data(), 2, {}));
    ASSERT_EQ(play(1).stopped, CampaignStop::Reached);
    ASSERT_TRUE(spendAllStamina(data() + "/game_info.plist"));
    const CampaignSummary summary = play(2);
    EXPECT_EQ(summary.stopped, CampaignStop::Reached) << campaignSummaryText(summary);
    ASSERT_EQ(summary.stages.size(), 1u);
    EXPECT_EQ(summary.stages[0].course, "2時間目");
    EXPECT_EQ(summary.staminaWaits, 1);
    // Two points of 300 s each (the stage's cost), less what the bot watched of the bar's countdown.
    EXPECT_GT(summary.staminaWaitSeconds, 500.0);
    EXPECT_LT(summary.staminaWaitSeconds, 620.0);
    EXPECT_LT(summary.simulatedSeconds, 300.0) << "the wait ran no frames";
}

// The chapter is free to read, but the stage after it is not: the reader sends the player to the map
// ("Out of Time Seeds"), where the stage card, open now, asks for the stamina the player waits for.
TEST_F(CampaignTest, AChapterReadWithoutTheStaminaForItsStageLeadsToTheMapAndAWaitBeforeTheStage) {
    ASSERT_TRUE(writeCampaignFiles(data(), 2, {{1, {"Recess", "hara"}}}));
    ASSERT_EQ(play(1).stopped, CampaignStop::Reached);
    ASSERT_TRUE(spendAllStamina(data() + "/game_info.plist"));
    const CampaignSummary summary = play(2);
    EXPECT_EQ(summary.stopped, CampaignStop::Reached) << campaignSummaryText(summary);
    EXPECT_EQ(summary.chapters, std::vector<std::string>{"Recess"}) << "read once";
    ASSERT_EQ(summary.stages.size(), 1u) << campaignSummaryText(summary);
    EXPECT_EQ(summary.stages[0].course, "2時間目");
    EXPECT_EQ(summary.stages[0].tries, 1) << "the chapter's way to the stage was no try";
    // The bar is timed on the map after the chapter, not from what it showed before it: one wait
    // brings both points.
    EXPECT_EQ(summary.staminaWaits, 1) << campaignSummaryText(summary);
    EXPECT_GT(summary.staminaWaitSeconds, 500.0);
    EXPECT_TRUE(unlockedInSave(data() + "/game_info.plist", "hara"));
}

}  // namespace
}  // namespace velmora_test
