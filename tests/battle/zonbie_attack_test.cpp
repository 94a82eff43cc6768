// A zombie's attacks on the students in its reach, and its crash into a raised shield.

#include <gtest/gtest.h>

#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_ui/onomatopoeia.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Seats (2, 2) and (3, 2), 112 points apart; a zombie between them reaches both (range 70).
const engine::Vec2 kLeftSeat(2.f, 2.f);
const engine::Vec2 kRightSeat(3.f, 2.f);
// At x 376, 56 points from each seat (320 and 432).
const engine::Vec2 kBetweenThem(96.f + 112.f * 2.5f, 336.f + 112.f * 2.f);
// At x 360, 40 points from the left seat but 72 from the right one, just outside the range of 70.
const engine::Vec2 kNearLeft(96.f + 112.f * 2.f + 40.f, 336.f + 112.f * 2.f);

class ZonbieAttackTest : public BattleUnitsTest {
  protected:
    // Stands the zombie still at `position` (speed 0) so only its attacks matter.
    Zonbie* standingAt(const std::string& kind, const engine::Vec2& position) {
        // The file then holds this kind alone, with kToughHP hit points.
        writeKinds({kindOf(kind, Gait::Stands)});
        return spawnAt(kind, position);
    }

    // Battle frames of the zombie alone.
    static void run(Zonbie* zombie, int frames) {
        // The game time starts at 1 s again in each call, but the zombie's attack timer carries
        // over, so 120 frames and then 1 more count as 121. The scene itself is not stepped here.
        for (int i = 0; i < frames; ++i) zombie->move(kFrame, 1.f + static_cast<float>(i) * kFrame);
    }

    // Counts the sprites directly on the battle layer that show the picture of this kind; -1 says
    // the kind has no look, so that it cannot pass for a count of none.
    int onomatopoeiaShown(Onomatopoeia kind) const {
        OnomatopoeiaLook look;
        if (!onomatopoeiaLook(kind, look)) return -1;
        int shown = 0;
        for (engine::Node* child : layer_->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrame() == frame("Onomatopoeia/" + look.picture)) ++shown;
        }
        return shown;
    }
};

TEST_F(ZonbieAttackTest, ASingleTargetKindStrikesOnlyTheNearestStudentEveryInterval) {
    Zonbie* zombie = standingAt("normal", kNearLeft);  // interval 2 s, damage 10
    Student* left = seat("umehara", kLeftSeat);
    Student* right = seat("tennis", kRightSeat);
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // In its own seat this student would be out of reach and the test would prove nothing; 60
    // points away it is a possible target that loses to the one at 40.
    right->setPosition(kNearLeft + engine::Vec2(60.f, 0.f));  // in reach, but further
    run(zombie, 120);
    EXPECT_EQ(left->getHP(), 100) << "the first strike comes after a whole interval";
    // The timer needs 120 frames of 1/60 s to use up its 2 s, and the strike falls on the frame
    // after that. This frame sets the timer back to a full 2 without counting down, so every round
    // takes 121 frames.
    run(zombie, 1);
    EXPECT_EQ(left->getHP(), 90);
    EXPECT_EQ(right->getHP(), 100);
    EXPECT_FLOAT_EQ(zombie->getAttackTimer(), 2.f);
    run(zombie, 121);
    EXPECT_EQ(left->getHP(), 80);
}

TEST_F(ZonbieAttackTest, AreaKindsStrikeEveryStudentInReachAndCheerEvenWithNobodyThere) {
    Zonbie* zombie = standingAt("ouendan", kBetweenThem);
    Student* left = seat("umehara", kLeftSeat);
    Student* right = seat("tennis", kRightSeat);
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    run(zombie, 121);
    EXPECT_EQ(left->getHP(), 90);
    EXPECT_EQ(right->getHP(), 90);
    EXPECT_EQ(onomatopoeiaShown(Onomatopoeia::OuendanAttack), 1);

    zombie->setPosition(engine::Vec2(600.f, 1000.f));  // nobody in reach
    run(zombie, 121);
    // The first picture is still on the layer, since run does not step the scene, so a second
    // cheer makes two.
    EXPECT_EQ(onomatopoeiaShown(Onomatopoeia::OuendanAttack), 2) << "the cheer shows every interval";
    EXPECT_FLOAT_EQ(zombie->getAttackTimer(), 2.f) << "the timer resets without a target too";
}

TEST_F(ZonbieAttackTest, ABlindedZombieWalksOnButStrikesOnlyOnTheFirstFrameAfterTheBlindness) {
    KindSpec walker("normal");
    // Fast enough for the walk to be measured, slow enough that the student stays in reach for all
    // 181 frames.
    walker.speed = 0.01f;
    writeKinds({walker});
    Zonbie* zombie = spawnAt("normal", kNearLeft);
    Student* student = seat("umehara", kLeftSeat);
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(student, nullptr);
    zombie->setDebuffBlind(3.f);
    const float startX = zombie->getPositionX();
    // 180 frames are the 3 s of blindness. The 2 s timer passes 0 on the way without a strike, so
    // one is already due when the blindness ends.
    run(zombie, 180);
    EXPECT_EQ(student->getHP(), 100);
    EXPECT_LT(zombie->getAttackTimer(), 0.f) << "the timer runs on below 0";
    EXPECT_LT(zombie->getPositionX(), startX);
    run(zombie, 1);
    EXPECT_EQ(student->getHP(), 90);
    EXPECT_FALSE(zombie->hasBlindMark());
}

struct NonTargetCase {
    const char* name;
    const char* student;
    bool faint;
};

class ZonbieNonTarget : public ZonbieAttackTest, public ::testing::WithParamInterface<NonTargetCase> {};

TEST_P(ZonbieNonTarget, IsNeverStruck) {
    Zonbie* zombie = standingAt("normal", kNearLeft);
    Student* student = seat(GetParam().student, kLeftSeat);
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(student, nullptr);
    if (GetParam().faint) student->setHP(0, false);
    // Read after the fainting, so the fainted student is compared with its 0 HP and not with its
    // full HP.
    const int hp = student->getHP();
    // Long enough for four rounds of 121 frames, so four strikes would have been due.
    run(zombie, 500);
    EXPECT_EQ(student->getHP(), hp);
}

INSTANTIATE_TEST_SUITE_P(Students, ZonbieNonTarget,
                         ::testing::Values(NonTargetCase{"class_representative", "nakamura", false},
                                           NonTargetCase{"empty_seat", "generic", false},
                                           NonTargetCase{"fainted_student", "umehara", true}),
                         caseName<NonTargetCase>);

TEST_F(ZonbieAttackTest, AStudentAscendingDuringItsUltimateIsNoTarget) {
    Zonbie* zombie = standingAt("normal", kNearLeft);
    Student* student = seat("umehara", kLeftSeat);
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(student, nullptr);
    student->useUltimate();
    student->setLevel(1, true);
    run(zombie, 121);
    // Back at 2, so the moment to strike did come while the student was ascending.
    EXPECT_FLOAT_EQ(zombie->getAttackTimer(), 2.f);
    // The ascent goes on only when the scene is stepped, so it lasted through the whole run above.
    // The limit of 600 frames keeps a stuck ascent from hanging the test.
    for (int frame = 0; frame < 600 && student->isAscending(); ++frame) step();
    ASSERT_FALSE(student->isAscending());
    student->updateUltimate(7.f);  // the whole ultimate at once
    ASSERT_FALSE(student->isUltimateActive());
    run(zombie, 121);
    EXPECT_EQ(student->getHP(), 150 - 10) << "the second stage's full HP, less one strike";
}

TEST_F(ZonbieAttackTest, AZombieInReachOfARaisedShieldCrashesAndTheShieldLosesItsReachDamage) {
    Zonbie* zombie = standingAt("normal", kNearLeft);  // reach damage 2
    Student* student = seat("umehara", kLeftSeat);
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(student, nullptr);
    student->useShield(5);
    // One frame is enough: the crash does not wait for the attack interval. The shield pays the
    // reach damage, 5 - 2 = 3, and the student's own HP stay untouched.
    EXPECT_TRUE(zombie->move(kFrame, 0.f));
    EXPECT_EQ(zombie->getHP(), 0);
    EXPECT_EQ(student->getShield(), 3);
    EXPECT_EQ(student->getHP(), 100);
}

}  // namespace
}  // namespace velmora_test
