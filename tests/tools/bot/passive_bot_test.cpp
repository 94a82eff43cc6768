// The passive bot: it never touches the screen and gives up when the class has lost.

#include <gtest/gtest.h>

#include "battle/room.h"
#include "battle_ui/pause_box.h"
#include "tools/bot/bot_fixture.h"
#include "tools/bot/losing_room.h"

namespace velmora_test {
namespace {

class PassiveBotTest : public BotTest {};

TEST_F(PassiveBotTest, NeverTouchesTheScreenAndGivesUpWhenTheDefeatBoxShows) {
    writeRoom(kLosingRoom, losingRoomBody(), losingWaves(2));
    writeFile("parameters/ZombieParameters.xml", bruteKind());
    ASSERT_TRUE(startStage(kLosingRoom));
    std::unique_ptr<RunPlayer> player = bot("passive");

    ASSERT_TRUE(play(
        *player, [&player] { return player->hasGivenUp(); }, 60.0))
        << "it never gave up";
    EXPECT_TRUE(touches.empty()) << touches.size() << " touches";
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->getRoom()->lives.asInt(), 0);
    EXPECT_TRUE(game()->getPauseBox()->isVisible());
    EXPECT_TRUE(game()->getPauseBox()->isDefeated());
}

}  // namespace
}  // namespace velmora_test
