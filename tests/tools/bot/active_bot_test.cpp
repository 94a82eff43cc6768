// The active bot playing shipped and written stages from a fresh player, through touches only: the copy
// lesson followed to its target, a stage cleared to the rewards screen, and what it does after a defeat.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/room.h"
#include "battle/student.h"
#include "battle_ui/pause_box.h"
#include "bot/screen_reader.h"
#include "data/game_control.h"
#include "services/engine/event/event.h"
#include "tools/bot/bot_fixture.h"
#include "tools/bot/losing_room.h"

namespace velmora_test {
namespace {

using Phase = engine::EventTouch::Phase;

class ActiveBotTest : public BotTest {};

TEST_F(ActiveBotTest, ClearsTheFirstStageAfterDoingTheCopyLessonWhereItsGesturePoints) {
    ASSERT_TRUE(startStage("1時間目"));
    std::unique_ptr<RunPlayer> player = bot("active");

    // The lesson's hand glides from the characters bar's first box to the seat it marks; the battle
    // holds until the player has made that drag.
    ASSERT_TRUE(play(
        *player, [this] { return game() && game()->isTutorialPaused(); }, 30.0));
    const size_t touchesBeforeLesson = touches.size();
    const float heldAt = game()->getGameTime();
    ASSERT_TRUE(play(
        *player, [this] { return !game()->isTutorialPaused(); }, 30.0));

    // The touch that ended the lesson: a drag from the box to the marked seat's middle. The battle ran on
    // only for the frame the drag ended in.
    EXPECT_NEAR(game()->getGameTime(), heldAt, 1.5f / 60.f) << "the battle went on during the lesson";
    ASSERT_GT(touches.size(), touchesBeforeLesson);
    const auto lastBegan = std::find_if(touches.rbegin(), touches.rend(), [](const auto& touch) {
        return touch.phase == static_cast<int>(Phase::Began);
    });
    ASSERT_NE(lastBegan, touches.rend());
    const velmora_testing::TouchRecord& began = *lastBegan;
    const velmora_testing::TouchRecord& ended = touches.back();
    EXPECT_EQ(ended.phase, static_cast<int>(Phase::Ended));
    EXPECT_NEAR(began.point.x, 50.f, 1.f);
    EXPECT_NEAR(began.point.y, 150.f, 1.f);
    EXPECT_NEAR(ended.point.x, 320.f, 1.f);
    EXPECT_NEAR(ended.point.y, 336.f, 1.f);

    EXPECT_TRUE(play(
        *player, [this] { return rewardsShown(); }, 600.0))
        << "the stage was not cleared";
    EXPECT_FALSE(player->hasGivenUp());
    EXPECT_TRUE(bot::ScreenReader().read(app->runningScene()).rewards);
}

TEST_F(ActiveBotTest, TheSameGameForANewPlayerGetsTheSameTouches) {
    std::vector<std::vector<velmora_testing::TouchRecord>> runs;
    for (int run = 0; run < 2; ++run) {
        touches.clear();
        ASSERT_TRUE(run == 0 ? startStage("2時間目") : relaunchAsNewPlayer("2時間目"));
        std::unique_ptr<RunPlayer> player = bot("active");
        ASSERT_TRUE(play(
            *player, [this] { return rewardsShown(); }, 600.0))
            << "run " << run;
        runs.push_back(touches);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].frame, runs[1][i].frame) << "touch " << i;
        EXPECT_EQ(runs[0][i].phase, runs[1][i].phase) << "touch " << i;
        EXPECT_EQ(runs[0][i].point, runs[1][i].point) << "touch " << i;
    }
}

TEST_F(ActiveBotTest, ContinuesWhileTheGoldLastsThenRestartsAndGivesUpAfterItsRestarts) {
    writeRoom(kLosingRoom, losingRoomBody(), losingWaves(3));
    writeFile("parameters/ZombieParameters.xml", bruteKind());
    ASSERT_TRUE(startStage(kLosingRoom));
    GameControl* player = GameControl::getInstance();
    // Gold for two continues: the first two defeats are paid for, the third is not.
    ASSERT_TRUE(player->addGold(2 * player->getContinueCost() - player->getCurrentGold()));
    std::unique_ptr<RunPlayer> bot = this->bot("active");

    ASSERT_TRUE(play(
        *bot, [&bot] { return bot->hasGivenUp(); }, 300.0))
        << "it never gave up";
    EXPECT_EQ(app->countLogged("Continue after defeated required gold payed, continuing..."), 2u);
    EXPECT_EQ(player->getCurrentGold(), 0);
    // The first start and three restarts.
    EXPECT_EQ(app->countLogged("Game Scene: Course Name -> 1時間目."), 4u);
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->getPauseBox()->isDefeated()) << "it gave up at a defeat";
    EXPECT_FALSE(rewardsShown());
}

}  // namespace
}  // namespace velmora_test
