// The shipped level tables as the game reads them: every list of every student reaches its maximum
// level, and every student that levels has the battle record its displayed stats start from, so no
// level a player can reach reads a gap.

#include <gtest/gtest.h>

#include <string>

#include "data/game_control.h"
#include "data/student_level_stats.h"
#include "support/log_capture.h"
#include "support/sprite_assets_test.h"

namespace {

class ShippedLevelTables : public velmora_test::SpriteAssetsTest {
  protected:
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        GameControl::getInstance()->loadParameters();
        ASSERT_FALSE(GameControl::student_level_parameters.empty());
    }
};

TEST_F(ShippedLevelTables, EveryListHasOneEntryPerLevelUpToTheMaximum) {
    for (const auto& [name, levels] : GameControl::student_level_parameters) {
        SCOPED_TRACE(name);
        const size_t entries = static_cast<size_t>(levels.max_level) + 1;
        EXPECT_EQ(levels.power.size(), entries);
        EXPECT_EQ(levels.speed.size(), entries);
        EXPECT_EQ(levels.range.size(), entries);
        EXPECT_EQ(levels.hp.size(), entries);
        EXPECT_EQ(levels.exp.size(), entries);
    }
}

TEST_F(ShippedLevelTables, EveryReachableLevelReadsWithoutAGap) {
    velmora_test::LogCapture log;
    for (const auto& [name, levels] : GameControl::student_level_parameters) {
        if (levels.max_level == 0) continue;  // never levels: nothing is shown or paid
        for (int level = 0; level <= levels.max_level; ++level) {
            studentLevelStats(name, level);
            if (level < levels.max_level) levelUpPrice(name, level);
        }
    }
    EXPECT_FALSE(log.contains("it reads as 0")) << (log.lines.empty() ? "" : log.lines.front());
}

}  // namespace
