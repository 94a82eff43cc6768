// Obstacles on the lines between the seats: where one lies, and the bags a room lays along its path,
// one random draw per place beside the path, crossings included.

#include "battle/obstacle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/room_fixture.h"
#include "support/case_name.h"

namespace {

// `position` holds a flag, a column and a row: flag 1 puts the obstacle on the line left of that
// cell, flag 0 on the line below it. `point` is the expected place on the battle layer.
struct PlacementCase {
    std::string name;
    ObstaclePosition position;
    engine::Vec2 point;
};

class ObstaclePlacement : public velmora_test::RoomFilesTest,
                          public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ObstaclePlacement, LiesOnTheLineItsFlagNames) {
    const PlacementCase& c = GetParam();
    Obstacle* obstacle = Obstacle::create("bag_blue", c.position);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->getPosition().x, c.point.x);
    EXPECT_EQ(obstacle->getPosition().y, c.point.y);
    EXPECT_EQ(obstacle->getScale(), 0.3f);
    EXPECT_EQ(obstacle->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Others/objects/bag_blue.png"));
    // Creating an obstacle also lists it, and exactly once.
    ASSERT_EQ(Obstacle::obstacles.size(), 1u);
    EXPECT_EQ(Obstacle::obstacles[0].get(), obstacle);
}

// The points follow from cells 112 wide whose centres lie at (96 + 112 * column, 336 + 112 * row),
// moved by half a cell, 56, to the left or down. For {1, 2, 3} that is (320 - 56, 672) = (264,
// 672); for {0, 2, 3} it is (320, 672 - 56) = (320, 616).
INSTANTIATE_TEST_SUITE_P(
    Lines, ObstaclePlacement,
    ::testing::Values(PlacementCase{"between_columns_left_edge_mid_height", {1, 2, 3}, {264, 672}},
                      PlacementCase{"between_rows_mid_width_lower_edge", {0, 2, 3}, {320, 616}},
                      PlacementCase{"fractions_are_cut_to_the_cell", {1, 2.7f, 3.9f}, {264, 672}},
                      PlacementCase{"top_line_of_the_grid", {0, 4, 5}, {544, 840}},
                      PlacementCase{"right_line_of_the_grid", {1, 5, 0}, {600, 336}}),
    velmora_test::caseName<PlacementCase>);

using Obstacles = velmora_test::RoomFilesTest;

TEST_F(Obstacles, WithoutItsFrameNoObstacleIsMadeOrListed) {
    EXPECT_EQ(Obstacle::create("umbrella", ObstaclePosition{1, 2, 3}), nullptr);
    // The picture is a good one here, so the refusal comes from the cells: two numbers cannot name
    // a flag, a column and a row.
    EXPECT_EQ(Obstacle::create("bag_blue", std::vector<int>{1, 2}), nullptr);
    EXPECT_TRUE(Obstacle::obstacles.empty());
}

// The room (5,5) -> (5,4) -> (3,4) -> (3,1) -> (0,1): 26 places beside the path, 10 crossings, and 8 of
// the places are crossings, so 18 bags.
const char* const kSmallRoom =
    "<room_number>1</room_number><teacher_name>ishida</teacher_name><cost>100</cost>"
    "<targets><t>5,4</t><t>3,4</t><t>3,1</t></targets>";

// `values` has one draw for each place; `next` is the draw that must follow once the room has
// taken exactly that many.
struct Draws {
    std::vector<long> values;
    long next = 0;
};

// The draws a fresh stream of the fixture's seed gives, then the seed set again.
Draws drawsOfTheSeed(size_t count) {
    srand48(velmora_test::RoomFilesTest::kSeed);
    Draws draws;
    for (size_t i = 0; i < count; ++i) draws.values.push_back(lrand48());
    draws.next = lrand48();
    srand48(velmora_test::RoomFilesTest::kSeed);
    return draws;
}

TEST_F(Obstacles, LineBothSidesOfThePathAndLeaveItsCrossingsFree) {
    writeTestRoom(kSmallRoom);
    build();
    EXPECT_TRUE(log_.has("Creating room obstacles..."));
    EXPECT_TRUE(log_.has("Obstacles array contains 26 elements."));
    EXPECT_TRUE(log_.has("Path obstacles array contains 10 elements."));
    // Flag, column and row of each bag in laying order. The lists are compared element by element,
    // so the same bags laid in another order fail too, which matters because the order decides
    // which draw a bag gets.
    const std::vector<std::vector<int>> expected = {
        {0, 4, 5}, {1, 3, 4}, {1, 4, 4}, {1, 4, 3}, {1, 5, 3}, {0, 3, 1}, {0, 2, 2}, {0, 3, 2}, {0, 2, 3},
        {0, 3, 3}, {0, 2, 4}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}, {1, 2, 1}, {1, 2, 0}, {1, 3, 0}, {0, 0, 0}};
    std::vector<std::vector<int>> laid;
    for (const auto& obstacle : Obstacle::obstacles) laid.push_back(obstacle->getCells());
    EXPECT_EQ(laid, expected);
}

TEST_F(Obstacles, TakeOneDrawPerPlaceCrossingsIncludedOddBlueEvenSport) {
    // The places in laying order, crossings marked: a bag's picture comes from the draw of its place.
    const std::vector<bool> crossing = {true,  false, false, true,  false, false, true,  false, true,
                                        false, false, false, false, false, false, true,  false, true,
                                        false, false, false, false, true,  false, false, true};
    // Taken before the room is built, and the helper seeds the stream again as it ends, so the
    // room's first draw is `values[0]`. Any other draw between here and the build would shift
    // every picture.
    const Draws draws = drawsOfTheSeed(crossing.size());
    writeTestRoom(kSmallRoom);
    build();
    std::vector<std::string> expected;
    for (size_t i = 0; i < crossing.size(); ++i) {
        // The index runs over places and not over bags, so a crossing uses up its draw without
        // laying anything. The first place is a crossing: `values[0]` is dropped and the first bag
        // takes its picture from `values[1]`.
        if (!crossing[i]) expected.push_back(draws.values[i] % 2 == 1 ? "bag_blue" : "bag_sport");
    }
    std::vector<std::string> names;
    for (const auto& obstacle : Obstacle::obstacles) names.push_back(obstacle->getName());
    EXPECT_EQ(names, expected);
    // After 26 draws the stream must stand at the 27th. This catches extra or missing draws after
    // the last bag, which the names alone would not show.
    EXPECT_EQ(lrand48(), draws.next) << "the room took another number of draws than one per place";
}

TEST_F(Obstacles, ARoomWithoutTheSheetStillBuildsWithoutBags) {
    // Removes the loaded frames before the build, so each bag fails for want of its picture while
    // the rest of the room can still be made.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    writeTestRoom(kSmallRoom);
    const Room& room = build();
    EXPECT_TRUE(Obstacle::obstacles.empty());
    // The three targets in the room's text plus the path's two ends, (5,5) and (0,1): losing the
    // bags must not cost the room its path.
    EXPECT_EQ(room.pathPoints.size(), 5u);
    EXPECT_TRUE(log_.contains("Others/objects/bag_"));
}

}  // namespace
