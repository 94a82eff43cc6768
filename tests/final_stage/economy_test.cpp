// The stage's economy on the audio clock: cost points come at the script's rate, and the teacher's
// creatures come at their intervals, on the lanes, up to the field's limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "final_stage/final_stage_fixture.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

// The y of each lane from the top down. The values are exact in binary floating point, so they can
// be compared with ==.
const float kLanes[] = {690.125f, 648.5f, 606.75f, 565.25f, 523.5f, 481.875f};

// Gives the lane's place in the table, or -1 for a height that is on none, so a check for 0 or
// more means standing on a lane.
int laneIndex(float y) {
    const auto found = std::find(std::begin(kLanes), std::end(kLanes), y);
    return found == std::end(kLanes) ? -1 : static_cast<int>(found - std::begin(kLanes));
}

struct RateCase {
    const char* name;
    int state;
    int rate;
    // Derived from the rate: a point takes 2 / rate seconds, which is 120 / rate frames at 60 a
    // second.
    int framesPerPoint;
};

void PrintTo(const RateCase& row, std::ostream* out) {
    *out << row.name;
}

class CostRateTest : public FinalStageTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(CostRateTest, APointComesEveryTwoOverTheRateSeconds) {
    const RateCase& row = GetParam();
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(row.state));
    EXPECT_EQ(stage()->getCostRate(), row.rate);
    const int first = stage()->getCost();
    // The state may be reached partway through an interval. Waiting for one change first makes the
    // counting below start right after a point.
    ASSERT_TRUE(runUntil([this, first] { return stage()->getCost() != first; }, 1.0));
    for (int point = 0; point < 3; ++point) {
        const int before = stage()->getCost();
        int frames = 0;
        // The limit is well above the slowest row's 24 frames, so a stage that stops paying fails
        // the test instead of hanging it.
        while (stage()->getCost() == before && frames < 100) {
            runFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, row.framesPerPoint) << "point " << point;
        EXPECT_EQ(stage()->getCost(), before + 1) << "one point at a time";
    }
}

// Rate 5 gives 120 / 5 = 24 frames, 20 gives 6, 10 gives 12 and 30 gives 4.
INSTANTIATE_TEST_SUITE_P(Rates, CostRateTest,
                         ::testing::Values(RateCase{"opening", 3, 5, 24}, RateCase{"transformed", 7, 20, 6},
                                           RateCase{"after_ascension_2", 15, 10, 12},
                                           RateCase{"after_ascension_3", 18, 30, 4}),
                         caseName<RateCase>);

TEST_F(FinalStageTest, TheFirstMannequinComesAtOnceAndTheNextAtLeastTenSecondsLater) {
    ASSERT_TRUE(startFlow());
    // Some of the way as the music plays it, so the stage has run longer than the first interval when
    // the spawning starts.
    ASSERT_TRUE(reachState(5));
    runSeconds(3.0);
    ASSERT_TRUE(reachState(11));
    ASSERT_TRUE(runWhileState(11));
    ASSERT_TRUE(stage()->isSpawningActive());
    // More than the first interval of 7 s has already passed, so a mannequin is due the moment
    // spawning begins.
    ASSERT_GT(stage()->getElapsedTime(), 7.f);
    const float start = stage()->getElapsedTime();
    ASSERT_EQ(creatures().size(), 1u) << "the first mannequin does not wait";
    FinalStageUnit* first = creatures().front();
    EXPECT_EQ(first->getName(), "mannequin");
    EXPECT_EQ(first->getStartingPosition().x, 51.f);
    EXPECT_GE(laneIndex(first->getPositionY()), 0);
    EXPECT_EQ(first->getLevel(), 1);
    EXPECT_EQ(stage()->getMannequinInterval(), 10.f) << "7 grows to at least 10";

    ASSERT_TRUE(runUntil([this] { return creatures().size() == 2; }, 11.0));
    EXPECT_EQ(creatures().back()->getName(), "mannequin");
    // The tolerance of 0.05 s is three frames, far too small to let an interval of 7 s pass for
    // one of 10.
    EXPECT_NEAR(stage()->getElapsedTime() - start, 10.f, 0.05f)
        << "ten seconds between mannequins, not seven";

    // The tentacle is due 12 s after the start, about 2 s after the second mannequin, so 3 s are
    // enough to meet it.
    ASSERT_TRUE(runUntil([this] { return creatures().size() == 3; }, 3.0));
    FinalStageUnit* tentacle = creatures().back();
    EXPECT_EQ(tentacle->getName(), "tentacle");
    EXPECT_NEAR(stage()->getElapsedTime() - start, 12.f, 0.05f)
        << "the tentacles' clock started with the spawning";
    EXPECT_GE(tentacle->getPositionX(), 150.f);
    EXPECT_LT(tentacle->getPositionX(), 390.f);
    EXPECT_GE(laneIndex(tentacle->getPositionY()), 0);
    EXPECT_EQ(stage()->getTentacleInterval(), 12.5f);
    runFrames(60);
    // Compared exactly after a second of frames, since even a small drift would mean that it
    // walks.
    EXPECT_EQ(tentacle->getPositionX(), tentacle->getStartingPosition().x) << "a tentacle stands";
}

TEST_F(FinalStageTest, AnAscensionsGroupTakesNeighbouringLanesAndItsShortIntervalLastsOneSpawn) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(15));
    EXPECT_EQ(stage()->getEnemyLevel(), 2);
    EXPECT_EQ(stage()->getTentacleInterval(), 8.f);
    // The group comes first, as the ascension ends; a single mannequin may follow in the same frame.
    std::vector<FinalStageUnit*> group;
    // Takes the first three level 2 mannequins in the order they are listed; stopping at three
    // leaves out a single one that may have followed in the same frame.
    for (FinalStageUnit* unit : creatures()) {
        if (unit->getName() == "mannequin" && unit->getLevel() == 2 && group.size() < 3)
            group.push_back(unit);
    }
    ASSERT_EQ(group.size(), 3u);
    // Each stands one lane after the one before, wrapping round at the end: a group that starts on
    // lane 4 takes 4, 5 and 0.
    for (size_t i = 1; i < group.size(); ++i) {
        EXPECT_EQ(laneIndex(group[i]->getPositionY()), (laneIndex(group[i - 1]->getPositionY()) + 1) % 6)
            << "mannequin " << i;
    }
    auto mannequins = [this] {
        return std::count_if(
            FinalStageUnit::enemies.begin(), FinalStageUnit::enemies.end(),
            [](const engine::RefPtr<FinalStageUnit>& unit) { return unit->getName() == "mannequin"; });
    };
    // The ascension's 4 s last until the next single mannequin, which sets them back to 10.
    const auto before = mannequins();
    // Either sign ends the wait, because the count alone could miss the spawn if another mannequin
    // left the field at the same time.
    ASSERT_TRUE(
        runUntil([&] { return mannequins() > before || stage()->getMannequinInterval() == 10.f; }, 5.0));
    EXPECT_EQ(stage()->getMannequinInterval(), 10.f);
}

TEST_F(FinalStageTest, NothingMoreComesWhileFifteenEnemiesAreOnTheField) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(12));
    // Asks for more than can fit: with the teacher already there, at most 14 creatures have room
    // and the rest are not made.
    stage()->createMannequinEnemy(20);
    EXPECT_EQ(FinalStageUnit::enemies.size(), 15u) << "the teacher counts among the fifteen";
    // The bottle is made by another method and has to keep to the same limit on a full field.
    stage()->createBottleEnemy();
    EXPECT_EQ(FinalStageUnit::enemies.size(), 15u);
}

}  // namespace
}  // namespace velmora_test
