// A zombie's walk along the room's path, frame by frame at 1/60 s.

#include <gtest/gtest.h>

#include "battle/zonbie.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

class ZonbieWalkTest : public BattleUnitsTest {
  protected:
    // Moves the zombie one frame at a time until move returns false; the frames it took.
    int walkToTheEnd(Zonbie* zombie, int limit = 5000) {
        // The count includes the call that returned false, so the frames before it are one fewer.
        // The limit turns a zombie that never arrives into -1 instead of an endless loop.
        for (int frame = 1; frame <= limit; ++frame) {
            if (!zombie->move(kFrame, 0.f)) return frame;
        }
        return -1;
    }
};

TEST_F(ZonbieWalkTest, EntersOneCellLeftOfTheDoorThenFollowsThePathAndStopsHalfACellShort) {
    Zonbie* zombie = spawn("normal", {{5.f, 5.f}, {2.f, 5.f}});  // speed 1 point a frame
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->getPosition(), engine::Vec2(kEntryX, kEntryY));

    for (int frame = 0; frame < 50; ++frame) ASSERT_TRUE(zombie->move(kFrame, 0.f));
    EXPECT_FLOAT_EQ(zombie->getPositionX(), kEntryX - 50.f);
    EXPECT_FLOAT_EQ(zombie->getPositionY(), kEntryY);

    // 112 points of entry, then 3 * 112 - 56 = 280 points of the path, then the end is reported.
    const int frames = walkToTheEnd(zombie);
    // The 50 frames above and those of walkToTheEnd are added up, less the last call, which
    // reports the end. That makes 112 + 1 + 280 = 393, so walkToTheEnd takes 344.
    EXPECT_EQ(50 + frames - 1, 112 + 1 + 280) << "one frame turns onto the path without walking";
    EXPECT_FLOAT_EQ(zombie->getPositionX(), kEntryX - 112.f - 280.f);
    EXPECT_FLOAT_EQ(zombie->getPositionY(), kEntryY);
}

TEST_F(ZonbieWalkTest, TurnsAlongEachSegmentAndIsDrawnOverZombiesHigherUp) {
    Zonbie* zombie = spawn("normal", {{5.f, 5.f}, {2.f, 5.f}, {2.f, 2.f}});
    ASSERT_NE(zombie, nullptr);
    // Entry (112), the whole middle segment (336) and the turn frames.
    for (int frame = 0; frame < 112 + 1 + 336 + 1; ++frame) ASSERT_TRUE(zombie->move(kFrame, 0.f));
    EXPECT_FLOAT_EQ(zombie->getPositionX(), kEntryX - 112.f - 336.f);
    EXPECT_FLOAT_EQ(zombie->getPositionY(), kEntryY);
    EXPECT_EQ(zombie->getPathIndex(), 2);
    for (int frame = 0; frame < 100; ++frame) ASSERT_TRUE(zombie->move(kFrame, 0.f));
    EXPECT_FLOAT_EQ(zombie->getPositionY(), kEntryY - 100.f) << "grid y falling walks down the screen";
    // The z-order grows as y falls, so a zombie lower on the screen covers those above it.
    EXPECT_EQ(zombie->getLocalZOrder(), static_cast<int>(1136.f - zombie->getPositionY()));
    // The last segment is 3 cells, less half a cell.
    EXPECT_EQ(walkToTheEnd(zombie), 280 - 100 + 1);
}

TEST_F(ZonbieWalkTest, ASlowedZombieWalksAtItsRatioUntilTheSlowRunsOut) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    zombie->setDebuffSlow(0.5f, 0.5f);
    // 20 frames at half of 1 point make 10 points. They take 0.33 s of the 0.5 s slow, so the mark
    // is still there; 20 more pass its end, and the ratio returns to 1.
    for (int frame = 0; frame < 20; ++frame) zombie->move(kFrame, 0.f);
    EXPECT_FLOAT_EQ(zombie->getPositionX(), kEntryX - 10.f);
    EXPECT_TRUE(zombie->hasSlowMark());
    for (int frame = 0; frame < 20; ++frame) zombie->move(kFrame, 0.f);
    EXPECT_FLOAT_EQ(zombie->getSlowRatio(), 1.f);
    EXPECT_FALSE(zombie->hasSlowMark());
}

TEST_F(ZonbieWalkTest, TheOtherPlacementsStandOnTheGivenPoints) {
    Zonbie* atStart =
        Zonbie::createWithParentLayer(layer_, "normal", {}, {100.f, 200.f}, {300.f, 200.f}, true);
    ASSERT_NE(atStart, nullptr);
    EXPECT_EQ(atStart->getPosition(), engine::Vec2(100.f, 200.f));
    // With no path and the flag false, the zombie stands at (5, 5) and not at the (-1, 30) passed
    // in.
    Zonbie* withoutPath = Zonbie::createWithParentLayer(layer_, "normal", {}, {-1.f, 30.f}, {}, false);
    ASSERT_NE(withoutPath, nullptr);
    EXPECT_EQ(withoutPath->getPosition(), engine::Vec2(5.f, 5.f));
}

TEST_F(ZonbieWalkTest, StudentsPreferTheZombieFurthestAlongThePath) {
    Zonbie* behind = spawn("normal");
    Zonbie* ahead = spawn("normal");
    ASSERT_NE(behind, nullptr);
    ASSERT_NE(ahead, nullptr);
    // Both are still on the entry stretch here, so the distance left decides: 102 points against
    // 112.
    for (int frame = 0; frame < 10; ++frame) ahead->move(kFrame, 0.f);
    EXPECT_TRUE(Zonbie::compare(ahead, behind));
    EXPECT_FALSE(Zonbie::compare(behind, ahead));
    // 120 frames take this zombie past the 112 points of entry and the turn, onto a later segment
    // than the other.
    for (int frame = 0; frame < 120; ++frame) behind->move(kFrame, 0.f);
    EXPECT_TRUE(Zonbie::compare(behind, ahead)) << "a later segment beats any distance left";
}

TEST_F(ZonbieWalkTest, ATouchPicksTheZombieWithinItsBox) {
    Zonbie* zombie = spawnAt("normal", {300.f, 500.f});
    ASSERT_NE(zombie, nullptr);
    // The box is centred on the zombie and reaches 33 points sideways and 24 up and down, edges
    // included; one point further is outside.
    EXPECT_TRUE(zombie->pointInsideStudentBox({333.f, 524.f}));
    EXPECT_TRUE(zombie->pointInsideStudentBox({267.f, 476.f}));
    EXPECT_FALSE(zombie->pointInsideStudentBox({334.f, 500.f}));
    EXPECT_FALSE(zombie->pointInsideStudentBox({300.f, 525.f}));
}

}  // namespace
}  // namespace velmora_test
