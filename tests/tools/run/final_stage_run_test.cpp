// Runs of the final stage from launch with the bot, as `--course final_stage` plays it: the active bot
// keeps the class on the field past the teacher's wipe and punches its way to the credits, the passive
// one loses before his second ascension and its tap on "game_over" leads back to the map, and the stage
// keeps its time scale whatever the run's speed. The course is known beside the rooms, and a campaign run
// reaches it through the map's last card and taps through the credits back to the map.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bot/bot_player.h"
#include "final_stage/final_stage.h"
#include "progression/select_course.h"
#include "run/campaign_summary.h"
#include "run/course_list.h"
#include "run/run_player.h"
#include "run/run_session.h"
#include "run/run_summary.h"
#include "services/audio_manager.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "services/engine/scene/scene.h"
#include "services/language_manager.h"
#include "story/credits_scene.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

unsigned long long frameCount() {
    return engine::Director::getInstance()->getTotalFrames();
}

template <typename Layer>
bool endsOn() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && velmora_testing::findFirstOfType<Layer>(scene) != nullptr;
}

// Plays with the bot and notes, before each of its looks, what the final stage shows.
class WatchedBot : public RunPlayer {
  public:
    // `closingWord`: the key of the word the ending is expected to close with.
    WatchedBot(const std::string& policy, std::string closingWord) : closingWord_(std::move(closingWord)) {
        std::string error;
        bot_ = makeBotPlayer(policy, error);
        EXPECT_TRUE(bot_) << error;
    }

    void step(velmora_testing::HeadlessApp& app) override {
        watch(app);
        if (bot_) bot_->step(app);
    }
    bool hasGivenUp() const override { return bot_ && bot_->hasGivenUp(); }

    // The music position when the ending was first seen under way, -1 before.
    float endingStartedAt = -1.f;
    bool wipeDone = false;
    // The frame at which the closing word first showed at full strength, 0 before.
    unsigned long long wordShownAt = 0;
    // The frames during which the ending's punches were being thrown.
    std::set<unsigned long long> punchFrames;
    // The time scale on every frame the stage's flow ran.
    std::vector<float> timeScales;

  private:
    void watch(velmora_testing::HeadlessApp& app) {
        engine::Scene* scene = app.runningScene();
        FinalStage* stage = scene ? velmora_testing::findFirstOfType<FinalStage>(scene) : nullptr;
        if (!stage) return;
        if (stage->isFlowRunning()) timeScales.push_back(engine::Director::getInstance()->getTimeScale());
        if (stage->isCutSceneStarted() && endingStartedAt < 0.f) {
            endingStartedAt = AudioManager::getInstance()->getFinalStageCurrentTime();
            wipeDone = stage->isWipeDone();
        }
        if (stage->isPunchMode() && !stage->isStageCompleted()) punchFrames.insert(frameCount());
        const engine::Node* word = velmora_testing::findShownText(stage, localizedText(closingWord_));
        if (wordShownAt == 0 && word && word->getDisplayedOpacity() == 255) wordShownAt = frameCount();
    }

    std::unique_ptr<RunPlayer> bot_;
    std::string closingWord_;
};

class FinalStageRunTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }

    SessionSetup setup(double seconds = 600.0) const {
        SessionSetup setup;
        setup.assetsFolder = assetsDir();
        setup.dataFolder = tmp.path() + "/data";
        setup.course = kFinalStageCourse;
        setup.seed = 1;
        setup.seconds = seconds;
        setup.echoLog = false;
        return setup;
    }

    RunSummary play(RunPlayer& player, const SessionSetup& setup) {
        session = std::make_unique<RunSession>(setup, player);
        RunSummary summary;
        EXPECT_TRUE(session->play(summary)) << "the launch failed";
        return summary;
    }

    // The touches handed to the game from `frame` on.
    std::vector<velmora_testing::TouchRecord> touchesFrom(unsigned long long frame) const {
        std::vector<velmora_testing::TouchRecord> later;
        for (const velmora_testing::TouchRecord& touch : session->touches()) {
            if (touch.frame >= frame) later.push_back(touch);
        }
        return later;
    }

    TempFolder tmp;
    std::unique_ptr<RunSession> session;
};

TEST_F(FinalStageRunTest, TheFinalStageIsACourseBesideTheRoomsAndTheStageAfterTheLastOne) {
    const std::string data = tmp.path() + "/data";
    std::string error;
    EXPECT_TRUE(checkCourse(assetsDir(), data, "final_stage", error)) << error;
    EXPECT_FALSE(checkCourse(assetsDir(), data, "final", error));
    EXPECT_NE(error.find("its rooms are: 1時間目, 2時間目"), std::string::npos) << error;
    EXPECT_NE(error.find("the final stage, final_stage"), std::string::npos) << error;

    std::vector<CourseEntry> courses;
    ASSERT_TRUE(readCourses(assetsDir() + "/parameters/Rooms.xml", courses, error)) << error;
    const std::map<std::string, int> numbers = roomNumbersOf(courses);
    EXPECT_EQ(numbers.at("1時間目"), 1);
    EXPECT_EQ(numbers.at("25時間目"), 25);
    EXPECT_EQ(numbers.at("final_stage"), 26) << "its card comes after the last room's";
}

// About 23,000 frames: the whole scripted path to the credits.
TEST_F(FinalStageRunTest, TheActiveBotKeepsTheClassUpPastTheWipeAndPunchesItsWayToTheCredits) {
    WatchedBot player("active", "game_clear");
    const RunSummary summary = play(player, setup());
    EXPECT_EQ(summary.course, "final_stage");
    EXPECT_EQ(summary.result, RunResult::Cleared);
    ASSERT_TRUE(summary.ending.has_value());
    EXPECT_EQ(*summary.ending, FinalEnding::GameClear);
    EXPECT_TRUE(endsOn<CreditsScene>()) << "the credits are up";
    EXPECT_TRUE(player.wipeDone) << "the ending started after the teacher's wipe";
    EXPECT_GE(player.endingStartedAt, 323.f);

    EXPECT_EQ(summary.charactersPlaced, 8) << "every student of the bar was called in";
    EXPECT_GT(summary.costSpent, 630) << "more than the eight calls: revivals and ascensions too";
    EXPECT_EQ(summary.stars, 0);
    EXPECT_FALSE(summary.conditions.has_value());
    EXPECT_EQ(summary.restarts, 0);

    int punches = 0;
    for (const velmora_testing::TouchRecord& touch : session->touches()) {
        const bool press = touch.phase == static_cast<int>(engine::EventTouch::Phase::Began);
        punches += press && player.punchFrames.count(touch.frame) ? 1 : 0;
    }
    EXPECT_GE(punches, 1) << "it threw punches of its own while they flew";
    ASSERT_GT(player.wordShownAt, 0u) << "\"game_clear\" never showed";
    // A tap is a press and a release: the one tap after the word is the way to the credits.
    EXPECT_EQ(touchesFrom(player.wordShownAt).size(), 2u) << "one tap on \"game_clear\"";
}

TEST_F(FinalStageRunTest, ThePassiveBotLosesBeforeTheSecondAscensionAndItsTapOnGameOverLeadsToTheMap) {
    WatchedBot player("passive", "game_over");
    const RunSummary summary = play(player, setup());
    EXPECT_EQ(summary.result, RunResult::Defeated);
    ASSERT_TRUE(summary.ending.has_value());
    EXPECT_EQ(*summary.ending, FinalEnding::GameOver);
    EXPECT_TRUE(endsOn<SelectCourse>()) << "back on the stage map";
    EXPECT_FALSE(player.wipeDone);
    EXPECT_GT(player.endingStartedAt, 22.f) << "the creatures came";
    EXPECT_LT(player.endingStartedAt, 94.5f) << "before the teacher's second ascension";

    EXPECT_EQ(summary.touches, 1);
    EXPECT_EQ(summary.charactersPlaced, 0);
    EXPECT_EQ(summary.costSpent, 0);
    ASSERT_GT(player.wordShownAt, 0u) << "\"game_over\" never showed";
    EXPECT_EQ(touchesFrom(player.wordShownAt).size(), 2u) << "its one tap came once the word showed";
}

TEST_F(FinalStageRunTest, TheRunsSpeedLeavesTheFinalStageOnItsMusicsClock) {
    SessionSetup fast = setup(30.0);
    fast.speed = 3.f;
    WatchedBot player("passive", "game_over");
    const RunSummary summary = play(player, fast);
    EXPECT_EQ(summary.result, RunResult::TimedOut);
    ASSERT_FALSE(player.timeScales.empty()) << "the stage's flow never ran";
    for (float scale : player.timeScales) ASSERT_EQ(scale, 1.f);
}

TEST_F(FinalStageRunTest, ACampaignRunReachesTheFinalStageThroughTheMapsLastCardAndTapsThroughTheCredits) {
    // Every stage open, so the map's newest open card is its last: the final chapter's.
    ASSERT_TRUE(writeFile(tmp.path() + "/data/UserDefault.plist",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>dev_stagesUnlocked</key><true/></dict></plist>\n"));
    std::vector<CourseEntry> courses;
    std::string error;
    ASSERT_TRUE(readCourses(assetsDir() + "/parameters/Rooms.xml", courses, error)) << error;
    SessionSetup campaign = setup(1200.0);
    campaign.course.clear();
    campaign.roomNumbers = roomNumbersOf(courses);
    campaign.campaign = campaign.roomNumbers.at("final_stage");
    std::unique_ptr<RunPlayer> player = makeCampaignPlayer(
        "active", [](const std::string& key) { return LanguageManager::getInstance()->getStringForKey(key); },
        error);
    ASSERT_TRUE(player) << error;

    session = std::make_unique<RunSession>(campaign, *player);
    CampaignSummary summary;
    ASSERT_TRUE(session->playCampaign(summary));
    EXPECT_EQ(summary.stopped, CampaignStop::Reached);
    ASSERT_EQ(summary.stages.size(), 1u);
    EXPECT_EQ(summary.stages[0].course, "final_stage");
    EXPECT_EQ(summary.stages[0].roomNumber, 26);
    EXPECT_EQ(summary.stages[0].tries, 1);
    EXPECT_EQ(summary.chapters, std::vector<std::string>{"Funatsu"});
    EXPECT_TRUE(endsOn<SelectCourse>()) << "the credits led back to the map";
}

}  // namespace
}  // namespace velmora_test
