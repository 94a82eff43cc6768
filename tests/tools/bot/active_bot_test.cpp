// The active bot playing shipped and written stages from a fresh player, through touches only: the copy
// lesson followed to its target, a stage cleared to the rewards screen, and what it does after a defeat.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/room.h"
#include "battle/student.h"
#include "battle/zonbie.h"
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

TEST_F(ActiveBotTest, AscendsAndHealsWhenTheCostAllows) {
    // A room with a healer on the floor, a large balance, and zombie units that hit hard enough to make
    // students faint.
    const std::string id = "ascension_room";
    writeRoom(id,
              "<room_number>4</room_number><teacher_name>ishida</teacher_name>"
              "<balancing><zombies_cost_multiplier>1</zombies_cost_multiplier></balancing><cost>2000</cost>"
              "<targets><t>5,2</t><t>3,2</t><t>3,4</t><t>1,4</t><t>1,1</t></targets><students>"
              "<student><name>umehara</name><position>1,3</position></student>"
              "<student><name>tennis</name><position>1,1</position></student>"
              "<student><name>hara</name><position>2,2</position></student></students>",
              "<wave><zonbie><name>normal</name><time>1</time><interval>1</interval><repeat>40</repeat></"
              "zonbie></wave>");
    writeFile("parameters/Balancing.xml",
              "<balancing><room id=\"" + id +
                  "\"><wave "
                  "num=\"1\"><base><attack>20</attack><defense>4</defense></base></wave></room></balancing>");
    ASSERT_TRUE(startStage(id));
    // Experience enough for every character's first ascension.
    for (const char* name : {"shujinkou", "umehara", "tennis", "hara"}) {
        for (int level = 0; level < 3; ++level) GameControl::getInstance()->levelUpCharacter(name);
    }
    std::unique_ptr<RunPlayer> player = bot("active");
    const auto ascended = [this] {
        return std::any_of(app->logLines().begin(), app->logLines().end(),
                           [](const std::string& line) { return line.rfind("Level up ", 0) == 0; });
    };
    // The protagonist is also healed by the class representative when he faints; the others only by a
    // paid heal.
    const auto healedOther = [this] {
        size_t healed = 0;
        for (const char* name : {"umehara", "tennis", "hara"}) {
            healed += app->countLogged(std::string("Student '") + name + "' healed.");
        }
        return healed > 0;
    };
    play(
        *player, [&] { return ascended() && healedOther(); }, 300.0);
    EXPECT_TRUE(ascended()) << "no student ascended";
    EXPECT_TRUE(healedOther()) << "no fainted student was healed";
}

TEST_F(ActiveBotTest, UsesTheFlameWhenZombieUnitsCloseInOnTheEndOfThePath) {
    // Nothing to call in (no cost), and a crowd of tough zombie units walking to the class representative.
    const std::string id = "flame_room";
    writeRoom(id,
              "<room_number>2</room_number><teacher_name>ishida</teacher_name>"
              "<balancing><zombies_cost_multiplier>0</zombies_cost_multiplier></balancing><cost>0</cost>"
              "<targets><t>5,2</t><t>2,2</t><t>2,1</t></targets>"
              "<students><student><name>umehara</name><position>1,3</position></student></students>",
              "<wave><zonbie><name>normal</name><time>1</time><interval>0.6</interval><repeat>8</repeat>"
              "</zonbie></wave>");
    writeFile("parameters/Balancing.xml",
              "<balancing><room id=\"" + id +
                  "\"><wave num=\"1\"><base><attack>1</attack><defense>5</defense>"
                  "</base></wave></room></balancing>");
    ASSERT_TRUE(startStage(id));
    GameControl* player = GameControl::getInstance();
    ASSERT_TRUE(player->addItems("shujinkou_item", 2 - player->getCurrentItems("shujinkou_item")));
    std::unique_ptr<RunPlayer> bot = this->bot("active");

    ASSERT_TRUE(play(
        *bot, [this] { return app->logged("Using ultimate from shujinkou"); }, 120.0))
        << "the flame was not used";
    EXPECT_EQ(player->getCurrentItems("shujinkou_item"), 1);
    const Student* representative = nullptr;
    for (const auto& student : Student::students) {
        if (student->getName() == "nakamura") representative = student.get();
    }
    ASSERT_NE(representative, nullptr);
    const auto closeIn =
        std::count_if(Zonbie::zonbies.begin(), Zonbie::zonbies.end(), [&](const auto& zombie) {
            return zombie->getPosition().distance(representative->getPosition()) < 175.f;
        });
    EXPECT_GE(closeIn, 2) << "the flame was used before zombie units closed in";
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
