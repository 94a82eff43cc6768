// The screen reader on the stage map of a player who cleared the first stage with four stars: the cards
// in the list's order with their kinds, room numbers, locks, stars and stamina costs, the stamina bar,
// and the level-up box the map's button opens.

#include <gtest/gtest.h>

#include <vector>

#include "bot/screen_reader.h"
#include "data/game_control.h"
#include "data/stage_clear_info.h"
#include "progression/select_course.h"
#include "services/engine/core/director.h"
#include "services/engine/storage/user_default.h"
#include "tools/bot/bot_fixture.h"

namespace velmora_test {
namespace {

class MapReaderTest : public BotTest {
  protected:
    void SetUp() override {
        BotTest::SetUp();
        ASSERT_TRUE(app->launch());
        GameControl::getInstance()->setStageClearInfo(1, StageClearInfo{"1時間目", 4}, {});
        // A later visit: no tutorial over the map.
        engine::UserDefault::getInstance()->setBoolForKey("exp_tutorial_shown", true);
        engine::Director::getInstance()->replaceScene(SelectCourse::createScene());
        app->runSeconds(1.0);
    }

    bot::Screen look() { return reader.read(app->runningScene()); }

    bot::ScreenReader reader;
};

TEST_F(MapReaderTest, ReadsTheCardsTheStaminaBarAndTheLevelUpBox) {
    const bot::Screen screen = look();
    const bot::MapView& map = screen.map;
    ASSERT_TRUE(map.shown);
    EXPECT_FALSE(screen.battle);
    EXPECT_FALSE(map.tutorial);
    // The intro chapter, stage 1 cleared, the chapter after it (unread, so it blocks), stage 2 locked.
    using Kind = bot::CardView::Kind;
    struct Expected {
        Kind kind;
        int roomNumber;
        bool locked;
        int stars;
    };
    const std::vector<Expected> expected = {{Kind::Chapter, 0, false, -1},
                                            {Kind::Stage, 1, false, 4},
                                            {Kind::Chapter, 0, false, -1},
                                            {Kind::Stage, 2, true, -1}};
    ASSERT_EQ(map.cards.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.cards[i].kind, expected[i].kind);
        EXPECT_EQ(map.cards[i].roomNumber, expected[i].roomNumber);
        EXPECT_EQ(map.cards[i].locked, expected[i].locked);
        EXPECT_EQ(map.cards[i].stars, expected[i].stars);
        if (i > 0) {
            EXPECT_LT(map.cards[i].bounds.getMidY(), map.cards[i - 1].bounds.getMidY()) << "top down";
        }
    }
    EXPECT_EQ(map.cards[1].costNumbers, std::vector<int>{2}) << "the stage's stamina cost";
    // Scrolled to the newest card: the last one shows in the list's window.
    EXPECT_GE(map.cards.back().bounds.getMinY(), map.listBounds.getMinY() - 1.f);
    EXPECT_EQ(map.stamina, 40);
    EXPECT_EQ(map.maxStamina, 40);
    EXPECT_EQ(map.periodLeftPercent, -1) << "a full bar shows no countdown";
    ASSERT_TRUE(map.levelUpButtonShown);

    app->tap(map.levelUpButtonPoint);
    app->runFrames(2);
    const bot::MapView box = look().map;
    ASSERT_TRUE(box.levelUpBox);
    EXPECT_FALSE(box.levelUpAuto) << "a new player's mode is manual";
    app->tap(box.modeSwitchPoint);
    app->runFrames(2);
    EXPECT_TRUE(look().map.levelUpAuto);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("auto_level_up"));
    app->tap(box.levelUpClosePoint);
    app->runFrames(2);
    EXPECT_FALSE(look().map.levelUpBox);
}

}  // namespace
}  // namespace velmora_test
