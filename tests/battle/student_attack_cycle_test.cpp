// The student's attack cycle through its per-frame routine: the wind-up and cooldown rhythm, the facing
// of the attack animation, the blink, the attack sound, and the students that never attack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attack_cycle_fixture.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

TEST_F(AttackCycleTest, StrikesHalfASecondAfterFindingATargetThenEveryOneAndAHalfSeconds) {
    record("umehara");
    Student* student = seatInMiddle("umehara");
    ASSERT_NE(student, nullptr);
    runFrames(60);  // nothing in range yet
    Zonbie* zombie = zombieAt({kMiddleX + 100.f, kMiddleY});
    ASSERT_NE(zombie, nullptr);

    EXPECT_EQ(strikeFrames(student, 30), std::vector<int>{}) << "the wind-up";
    EXPECT_EQ(zombie->getHP(), kToughHP);
    // Counted on from the 30th frame after the zombie appeared.
    const std::vector<int> strikes = strikeFrames(student, 400);
    ASSERT_EQ(strikes.size(), 5u);
    EXPECT_EQ(strikes.front(), 0);
    EXPECT_LT(zombie->getHP(), kToughHP);
    for (size_t i = 1; i < strikes.size(); ++i) {
        // 60 frames of cooldown and 30 of wind-up: the timers' slack keeps float steps of 1/60 s from
        // ending the cooldown a frame late.
        EXPECT_EQ(strikes[i] - strikes[i - 1], 90) << "strike " << i;
    }
}

TEST_F(AttackCycleTest, YankisUltimateClearsTheCooldownSoTheNextWindUpStartsAtOnce) {
    record("yanki");
    Student* student = seatInMiddle("yanki");
    ASSERT_NE(student, nullptr);
    ASSERT_NE(zombieAt({kMiddleX + 100.f, kMiddleY}), nullptr);
    ASSERT_EQ(strikeFrames(student, 31).size(), 1u) << "the first strike, half a second in";
    EXPECT_GT(student->getCooldownTimer(), 0.9f);
    student->useUltimate();
    // Without the ultimate the next strike would wait the second of cooldown and the wind-up.
    const std::vector<int> strikes = strikeFrames(student, 60);
    ASSERT_FALSE(strikes.empty());
    EXPECT_EQ(strikes.front(), 30) << "only the wind-up is waited for";
}

struct FacingCase {
    const char* name;
    engine::Vec2 offset;  // of the zombie from the student
    int facing;           // 0 down, 1 up, 2 left, 3 right
};

class AttackFacing : public AttackCycleTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(AttackFacing, TheAstralBodyPlaysTheFramesOfTheFacingTowardTheTarget) {
    const FacingCase& c = GetParam();
    record("umehara");
    Student* student = seatInMiddle("umehara");
    ASSERT_NE(student, nullptr);
    ASSERT_NE(zombieAt(engine::Vec2(kMiddleX, kMiddleY) + c.offset), nullptr);
    // Half-way through the 0.5 s wind-up (two frames of 0.25 s after a first delay of one).
    runFrames(20);
    EXPECT_TRUE(
        shows(student->getAstralSprite(), "Students/umehara/0_0_" + std::to_string(c.facing) + "_1.png"));
    EXPECT_FALSE(student->getBlinkSprite()->isVisible()) << "no blink while winding up";
}

INSTANTIATE_TEST_SUITE_P(Directions, AttackFacing,
                         ::testing::Values(FacingCase{"right", {100.f, 0.f}, 3},
                                           FacingCase{"up", {0.f, 100.f}, 1},
                                           FacingCase{"down", {0.f, -100.f}, 0},
                                           FacingCase{"left", {-100.f, 0.f}, 2},
                                           // On a diagonal the first matching test wins.
                                           FacingCase{"up_right_is_right", {70.f, 70.f}, 3},
                                           FacingCase{"up_left_is_up", {-70.f, 70.f}, 1},
                                           FacingCase{"down_right_is_right", {70.f, -70.f}, 3},
                                           FacingCase{"down_left_is_down", {-70.f, -70.f}, 0}),
                         caseName<FacingCase>);

TEST_F(AttackCycleTest, WithoutATargetTheAstralBodyStandsIdle) {
    record("umehara");
    Student* student = seatInMiddle("umehara");
    Zonbie* zombie = zombieAt({kMiddleX + 100.f, kMiddleY});
    ASSERT_NE(zombie, nullptr);
    runFrames(40);  // struck once, cooling down
    zombie->setPosition({kMiddleX + 400.f, kMiddleY});
    runFrames(60);
    EXPECT_TRUE(shows(student->getAstralSprite(), "Students/umehara/0_0_0_0.png"));
    EXPECT_TRUE(student->getBlinkSprite()->isVisible());
    EXPECT_EQ(strikeFrames(student, 200), std::vector<int>{});
}

TEST_F(AttackCycleTest, TheBlinkShowsForATenthOfASecondEveryFourSeconds) {
    record("umehara");
    Student* student = seatInMiddle("umehara");
    ASSERT_NE(student, nullptr);
    const engine::Sprite* blink = student->getBlinkSprite();
    ASSERT_NE(blink, nullptr);
    // Frames in which each blink began, and how long each lasted.
    std::vector<int> starts;
    std::vector<int> lengths;
    bool shown = false;
    for (int i = 0; i < 60 * 13; ++i) {
        runFrame();
        const bool now = blink->isVisibleInHierarchy() && blink->getDisplayedOpacity() > 0;
        if (now && !shown) {
            starts.push_back(i);
            lengths.push_back(0);
        }
        if (now) ++lengths.back();
        shown = now;
    }
    ASSERT_GE(starts.size(), 3u);
    EXPECT_LT(starts.front(), 241) << "the first blink comes within the first four seconds";
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(lengths[i], 6, 1) << "blink " << i;
        if (i > 0) {
            EXPECT_NEAR(starts[i] - starts[i - 1], 240, 2) << "blink " << i;
        }
    }
}

struct IdleCase {
    const char* name;
    const char* student;
    void (*prepare)(Student*);
};

class StudentsThatDoNotAttack : public AttackCycleTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(StudentsThatDoNotAttack, NeverStrikeAZombieInRange) {
    const IdleCase& c = GetParam();
    record("umehara");
    Student* student = seatInMiddle(c.student);
    ASSERT_NE(student, nullptr);
    c.prepare(student);
    Zonbie* zombie = zombieAt({kMiddleX + 60.f, kMiddleY});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(strikeFrames(student, 200), std::vector<int>{});
    EXPECT_EQ(zombie->getHP(), kToughHP);
    EXPECT_EQ(onomatopoeias("student_umehara_attack.png").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StudentsThatDoNotAttack,
    ::testing::Values(IdleCase{"empty_seat", "generic", [](Student*) {}},
                      IdleCase{"class_representative", "nakamura", [](Student*) {}},
                      IdleCase{"frozen", "umehara", [](Student* s) { s->setFrozen(true); }},
                      IdleCase{"fainted", "umehara", [](Student* s) { s->setHP(0, false); }}),
    caseName<IdleCase>);

TEST_F(AttackCycleTest, AnAscendingStudentStrikesOnlyHalfASecondAfterItsAscension) {
    record("umehara");
    Student* student = seatInMiddle("umehara");
    ASSERT_NE(zombieAt({kMiddleX + 60.f, kMiddleY}), nullptr);
    student->setLevel(1, true);
    int frames = 0;
    for (; student->isAscending() && frames < 600; ++frames) {
        ASSERT_TRUE(runFrame().empty()) << "frame " << frames;
    }
    ASSERT_FALSE(student->isAscending());
    EXPECT_GT(frames, 30) << "the ascension outlasts a wind-up";
    EXPECT_EQ(strikeFrames(student, 31), std::vector<int>{30});
}

class AttackSoundTest : public AttackCycleTest {
  protected:
    void SetUp() override {
        AttackCycleTest::SetUp();
        listenToSounds();
    }

    // The sounds started since the last call.
    std::vector<std::string> takeHeard() {
        std::vector<std::string> names = heard();
        heard_.clear();
        return names;
    }
};

TEST_F(AttackSoundTest, EachStrikePlaysTheStudentsSoundOnceAtItsGameTime) {
    record("umehara");
    record("yanki");
    // Two of one kind and one of another, all reaching the zombie between them.
    ASSERT_NE(seat("umehara", {1.f, 2.f}), nullptr);
    ASSERT_NE(seat("umehara", {3.f, 2.f}), nullptr);
    ASSERT_NE(seat("yanki", {2.f, 3.f}), nullptr);
    ASSERT_NE(zombieAt({kMiddleX, kMiddleY}), nullptr);

    const std::vector<std::string> both = {"attack_umehara.mp3", "attack_yanki.mp3"};
    runFrames(30);
    EXPECT_EQ(takeHeard(), std::vector<std::string>{}) << "nothing before the strikes";
    // All three strike in one frame, stamped with the same game time, so the second umehara's sound is
    // dropped as the first one's repeat.
    EXPECT_EQ(runFrame().size(), 3u);
    EXPECT_EQ(takeHeard(), both);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        for (int frames = 0; runFrame().empty(); ++frames) {
            ASSERT_LT(frames, 100) << "the next strike comes within 1.5 s";
            ASSERT_EQ(takeHeard(), std::vector<std::string>{}) << "between strikes";
        }
        EXPECT_EQ(takeHeard(), both) << "cycle " << cycle;
    }
}

TEST_F(AttackSoundTest, AStudentWithoutAnAttackSoundStrikesSilently) {
    record("umehara").attack_sounds.clear();
    Student* student = seatInMiddle("umehara");
    ASSERT_NE(zombieAt({kMiddleX + 100.f, kMiddleY}), nullptr);
    EXPECT_EQ(strikeFrames(student, 31), std::vector<int>{30});
    EXPECT_EQ(takeHeard(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora_test
