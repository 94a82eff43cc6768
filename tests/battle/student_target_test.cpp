// What a student strikes: the marked zombie when it is in range, else the one furthest along the path;
// a target kept through the wind-up and dropped when beaten or, between attacks, out of range; and the
// hurt classmate a healer turns to.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "attack_cycle_fixture.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

constexpr int kFirstStrike = 31;  // frames from the first look for a target to the end of its strike

class StudentTargetTest : public AttackCycleTest {
  protected:
    void SetUp() override {
        AttackCycleTest::SetUp();
        record("umehara");
        student_ = seatInMiddle("umehara");
        ASSERT_NE(student_, nullptr);
    }

    // Which of `zombies` were struck (lost HP) since the last call.
    std::vector<bool> struck(const std::vector<Zonbie*>& zombies) {
        std::vector<bool> hit;
        for (Zonbie* zombie : zombies) {
            hit.push_back(zombie->getHP() < hpSeen_[zombie]);
            hpSeen_[zombie] = zombie->getHP();
        }
        return hit;
    }

    Student* student_ = nullptr;
    std::map<const Zonbie*, int> hpSeen_;
};

struct MarkCase {
    const char* name;
    int marked;  // index into {ahead, behind, outOfRange}, or -1 for none
    std::vector<bool> struck;
};

class MarkedZombie : public StudentTargetTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkedZombie, IsStruckWhenInRangeElseTheZombieFurthestAlong) {
    const MarkCase& c = GetParam();
    // Listed behind first, so the choice is not simply the first in the battle's list.
    Zonbie* behind = zombieAt({kMiddleX - 60.f, kMiddleY}, 10);
    Zonbie* ahead = zombieAt({kMiddleX + 100.f, kMiddleY}, 40);
    Zonbie* outOfRange = zombieAt({kMiddleX + 200.f, kMiddleY}, 80);
    ASSERT_NE(outOfRange, nullptr);
    const std::vector<Zonbie*> zombies = {ahead, behind, outOfRange};
    struck(zombies);
    runFrames(kFirstStrike, c.marked < 0 ? nullptr : zombies[static_cast<size_t>(c.marked)]);
    EXPECT_EQ(struck(zombies), c.struck);
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkedZombie,
                         ::testing::Values(MarkCase{"none_furthest_along", -1, {true, false, false}},
                                           MarkCase{"marked_behind", 1, {false, true, false}},
                                           MarkCase{"marked_out_of_range", 2, {true, false, false}}),
                         caseName<MarkCase>);

TEST_F(StudentTargetTest, OnEqualStandingTheEarlierListedZombieIsStruck) {
    Zonbie* first = zombieAt({kMiddleX + 100.f, kMiddleY});
    Zonbie* second = zombieAt({kMiddleX - 100.f, kMiddleY});
    ASSERT_NE(second, nullptr);
    struck({first, second});
    runFrames(kFirstStrike);
    EXPECT_EQ(struck({first, second}), (std::vector<bool>{true, false}));
}

TEST_F(StudentTargetTest, TheTargetIsKeptThroughTheWindUpThoughItWalksOutOfRange) {
    Zonbie* target = zombieAt({kMiddleX + 100.f, kMiddleY}, 40);
    Zonbie* other = zombieAt({kMiddleX - 100.f, kMiddleY});
    ASSERT_NE(other, nullptr);
    struck({target, other});
    runFrames(10);
    target->setPosition({kMiddleX + 400.f, kMiddleY});
    runFrames(kFirstStrike - 10);
    EXPECT_EQ(struck({target, other}), (std::vector<bool>{true, false}));
}

TEST_F(StudentTargetTest, ABeatenTargetIsDroppedAndTheWindUpEndsOnTheNext) {
    // Held here to be looked at after the battle and the student have let go of it.
    const engine::RefPtr<Zonbie> target = zombieAt({kMiddleX + 100.f, kMiddleY}, 40);
    Zonbie* other = zombieAt({kMiddleX - 100.f, kMiddleY});
    ASSERT_NE(other, nullptr);
    runFrames(10);
    defeat(target);
    struck({target, other});
    runFrames(kFirstStrike - 10);
    EXPECT_EQ(struck({target, other}), (std::vector<bool>{false, true}));
}

TEST_F(StudentTargetTest, BetweenAttacksTheTargetIsKeptInRangeAndDroppedOutOfIt) {
    Zonbie* target = zombieAt({kMiddleX + 100.f, kMiddleY}, 10);
    Zonbie* other = zombieAt({kMiddleX - 100.f, kMiddleY});
    ASSERT_NE(other, nullptr);
    runFrames(kFirstStrike);
    struck({target, other});
    // Now the other is further along, but the target is still in range.
    for (int i = 0; i < 60; ++i) other->move(kFrame, 0.f);
    other->setPosition({kMiddleX - 100.f, kMiddleY});
    runFrames(91);
    EXPECT_EQ(struck({target, other}), (std::vector<bool>{true, false}));

    target->setPosition({kMiddleX + 151.f, kMiddleY});
    runFrames(91);
    EXPECT_EQ(struck({target, other}), (std::vector<bool>{false, true}));
}

// A healer heals around the classmate it turns to: the hurt one in range with the lowest HP ratio.
class HealerTargetTest : public AttackCycleTest {
  protected:
    void SetUp() override {
        AttackCycleTest::SetUp();
        StudentParameter& healer = record("hara");
        healer.recovery = true;
        healer.area_attack_circle = {60.f, 60.f, 60.f};
        for (const char* name : {"umehara", "tennis", "cute", "yanki", "shujinkou"}) record(name);
    }

    Student* classmate(const char* name, const engine::Vec2& cell, int hp) {
        Student* student = seat(name, cell);
        if (student) student->setHP(hp, false);
        return student;
    }
};

TEST_F(HealerTargetTest, TurnsToTheHurtClassmateInRangeWithTheLowestHPRatio) {
    Student* healer = seatInMiddle("hara");
    ASSERT_NE(classmate("umehara", {1.f, 2.f}, 50), nullptr);    // left, half
    Student* right = classmate("tennis", {3.f, 2.f}, 30);        // right, lowest in range
    ASSERT_NE(classmate("cute", {2.f, 3.f}, 30), nullptr);       // up, as low but listed later
    ASSERT_NE(classmate("yanki", {2.f, 1.f}, 100), nullptr);     // down, unhurt
    ASSERT_NE(classmate("shujinkou", {4.f, 4.f}, 10), nullptr);  // lowest, out of range
    ASSERT_NE(right, nullptr);
    runFrames(20);
    EXPECT_EQ(healer->getTarget(), right);
    EXPECT_TRUE(shows(healer->getAstralSprite(), "Students/hara/0_0_3_1.png")) << "facing right";
}

TEST_F(HealerTargetTest, DropsAClassmateThatLeftTheRoom) {
    Student* healer = seatInMiddle("hara");
    Student* left = classmate("umehara", {1.f, 2.f}, 50);
    Student* right = classmate("tennis", {3.f, 2.f}, 30);
    ASSERT_NE(right, nullptr);
    runFrames(5);
    ASSERT_EQ(healer->getTarget(), right);
    const engine::RefPtr<Student> gone = right;
    right->removeFromParent();
    Student::students.erase(std::find(Student::students.begin(), Student::students.end(), gone));
    runFrame();
    EXPECT_EQ(healer->getTarget(), left);
}

}  // namespace
}  // namespace velmora_test
