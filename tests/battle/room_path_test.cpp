// The zombie path a room builds from its targets: the entry (5, 5) in front, each corner read from its
// two digits, and the end point chosen from the last corner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/room_fixture.h"
#include "support/case_name.h"

namespace {

// One list of corner texts and the complete path expected from it, including the entry in front
// and the end point, neither of which is in the targets.
struct PathCase {
    std::string name;
    std::vector<std::string> targets;
    std::vector<engine::Vec2> path;
    // Left at 0, a case also demands that no corner is logged as skipped.
    int skippedCorners = 0;
};

// The texts go in unescaped, so a case must not use XML's special characters. No targets still
// gives a targets element, only an empty one.
std::string targetsXml(const std::vector<std::string>& targets) {
    std::string xml = "<targets>";
    for (const std::string& target : targets) xml += "<t>" + target + "</t>";
    return xml + "</targets>";
}

class RoomPath : public velmora_test::RoomFilesTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RoomPath, RunsFromTheEntryThroughTheCornersToTheEndPoint) {
    const PathCase& c = GetParam();
    // The file has to be written before build, which reads it.
    writeTestRoom("<room_number>1</room_number><teacher_name>ishida</teacher_name><cost>100</cost>" +
                  targetsXml(c.targets));
    const Room& room = build();
    // Stops the test when the lengths differ, so the loop below cannot index past the room's path.
    ASSERT_EQ(room.pathPoints.size(), c.path.size());
    for (size_t i = 0; i < c.path.size(); ++i) {
        // Exact comparison is fine here, as small whole numbers have exact float values.
        EXPECT_EQ(room.pathPoints[i].x, c.path[i].x) << "point " << i;
        EXPECT_EQ(room.pathPoints[i].y, c.path[i].y) << "point " << i;
    }
    EXPECT_EQ(log_.countContaining("is not a corner \"x,y\" of two digits; skipped."), c.skippedCorners);
}

using V = engine::Vec2;
// The last accepted corner picks the end point. With y 1 it is (0, 1); otherwise with x 1 it is
// (1, 0); otherwise (0, 0). The row is tested first, so "1,1" ends at (0, 1). Digits are lowered
// before that: "1,9" becomes (1, 5) and ends at (1, 0). A skipped corner has no say: after "5,3"
// and the broken "3,", the path ends as if "5,3" were last.
INSTANTIATE_TEST_SUITE_P(
    Targets, RoomPath,
    ::testing::Values(
        PathCase{"no_targets_ends_at_the_representative", {}, {V(5, 5), V(0, 0)}},
        PathCase{"ending_on_row_one_ends_beside_her", {"5,1", "3,1"}, {V(5, 5), V(5, 1), V(3, 1), V(0, 1)}},
        PathCase{"ending_on_column_one_ends_below_the_protagonist",
                 {"5,4", "1,4"},
                 {V(5, 5), V(5, 4), V(1, 4), V(1, 0)}},
        PathCase{
            "ending_at_one_one_takes_the_row_rule", {"5,1", "1,1"}, {V(5, 5), V(5, 1), V(1, 1), V(0, 1)}},
        PathCase{"ending_on_row_zero_ends_at_the_corner",
                 {"5,2", "2,2", "2,0"},
                 {V(5, 5), V(5, 2), V(2, 2), V(2, 0), V(0, 0)}},
        PathCase{
            "ending_on_column_zero_ends_at_the_corner", {"5,3", "0,3"}, {V(5, 5), V(5, 3), V(0, 3), V(0, 0)}},
        PathCase{"digits_above_five_are_lowered", {"7,2", "1,9"}, {V(5, 5), V(5, 2), V(1, 5), V(1, 0)}},
        PathCase{"a_short_corner_is_skipped", {"5", "5,3", "3,"}, {V(5, 5), V(5, 3), V(0, 0)}, 2},
        PathCase{
            "a_corner_of_other_characters_is_skipped", {"a,3", "5,-", "5,3"}, {V(5, 5), V(5, 3), V(0, 0)}, 2},
        PathCase{"an_empty_corner_is_skipped", {"", "5,1"}, {V(5, 5), V(5, 1), V(0, 1)}, 1}),
    velmora_test::caseName<PathCase>);

}  // namespace
