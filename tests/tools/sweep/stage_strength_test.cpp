// A stage's strength by its content: every unit its waves bring at its kind's hit points times the
// defense factor of its wave (the kind's own when the wave names it, else the base, else the neutral 1),
// truncated per unit as the battle gives it; read from the files a run would find first.

#include "sweep/stage_strength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/course_list.h"
#include "support/test_paths.h"
#include "testing/process_state.h"

namespace velmora_test {
namespace {

std::string kind(const std::string& name, int hp) {
    return "<kind><image_name>" + name + "</image_name><name>" + name + "</name><hp>" + std::to_string(hp) +
           "</hp><speed>0.5</speed><attack>1</attack><attack_interval>2</attack_interval>"
           "<attack_range>70</attack_range><attack_damage>12</attack_damage>"
           "<is_blind_immune>0</is_blind_immune><is_slow_immune>0</is_slow_immune>"
           "<is_dot_immune>0</is_dot_immune><is_stun_immune>0</is_stun_immune><cost>10</cost>"
           "<reach_damage>1</reach_damage></kind>";
}

std::string rule(const std::string& name, int repeat) {
    return "<zonbie><name>" + name + "</name><time>2</time><interval>3</interval><repeat>" +
           std::to_string(repeat) + "</repeat></zonbie>";
}

class StageStrengthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // "A": wave 1 at base defense 1.255 with runners at their own 0.5; wave 2 has no balance.
        // "B": one wave at 2, with a kind no file knows. "C" has waves and no balance at all.
        write("ZombieParameters.xml",
              "<zombies>" + kind("normal", 100) + kind("runner", 70) + kind("football", 260) + "</zombies>");
        write("Spawns.xml", "<room id=\"A\"><wave>" + rule("normal", 2) + rule("runner", 3) +
                                "</wave><wave>" + rule("football", 1) + "</wave></room>" +
                                "<room id=\"B\"><wave>" + rule("normal", 1) + rule("ghost", 4) +
                                "</wave></room>" + "<room id=\"C\"><wave>" + rule("football", 2) +
                                "</wave></room>");
        write(
            "Balancing.xml",
            "<balancing><room id=\"A\"><wave "
            "num=\"1\"><base><attack>1</attack><defense>1.255</defense></base>"
            "<zombie name=\"runner\"><attack>1</attack><defense>0.5</defense></zombie></wave></room>"
            "<room id=\"B\"><wave num=\"1\"><base><attack>1</attack><defense>2</defense></base></wave></room>"
            "</balancing>");
    }
    void TearDown() override { velmora_testing::resetProcessState(); }

    void write(const std::string& name, const std::string& body) {
        ASSERT_TRUE(writeFile(assets_.path() + "/parameters/" + name, body));
    }

    TempFolder assets_;
    TempFolder writable_;
};

TEST_F(StageStrengthTest, SumsEveryUnitAtItsWavesDefense) {
    // A: 2 x 125 (100 x 1.255, truncated) + 3 x 35 + 260; B: 200 and nothing for the unknown kind;
    // C: 2 x 260; a room the files do not have: nothing.
    EXPECT_EQ(stageZombieHitPoints(assets_.path(), writable_.path(), {"C", "A", "missing", "B"}),
              (std::vector<long long>{520, 615, 0, 200}));
}

TEST_F(StageStrengthTest, ReadsTheWritableFolderFirstAsARunDoes) {
    ASSERT_TRUE(writeFile(writable_.path() + "/parameters/Spawns.xml",
                          "<room id=\"B\"><wave>" + rule("normal", 3) + "</wave></room>"));
    EXPECT_EQ(stageZombieHitPoints(assets_.path(), writable_.path(), {"A", "B"}),
              (std::vector<long long>{0, 600}));
}

TEST(ShippedStageStrengthTest, EveryStageIsStrongerThanTheOneBefore) {
    const std::string assets = assetsDir();
    std::vector<CourseEntry> courses;
    std::string error;
    ASSERT_TRUE(readCourses(assets + "/parameters/Rooms.xml", courses, error)) << error;
    std::sort(courses.begin(), courses.end(),
              [](const CourseEntry& a, const CourseEntry& b) { return a.roomNumber < b.roomNumber; });
    std::vector<std::string> ids;
    for (const CourseEntry& course : courses) ids.push_back(course.id);
    const TempFolder writable;
    const std::vector<long long> hitPoints = stageZombieHitPoints(assets, writable.path(), ids);
    velmora_testing::resetProcessState();
    ASSERT_EQ(hitPoints.size(), ids.size());
    for (size_t i = 1; i < ids.size(); ++i) {
        EXPECT_GT(hitPoints[i], hitPoints[i - 1]) << ids[i] << " after " << ids[i - 1];
    }
}

}  // namespace
}  // namespace velmora_test
