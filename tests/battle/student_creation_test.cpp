// A student's creation on its seat and its pictures.

#include <gtest/gtest.h>

#include "battle/student.h"
#include "services/engine/action/action.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

using StudentCreationTest = BattleUnitsTest;

// Creation alone is tested here, so the student comes straight from createWithName and its astral
// sprite has not been made visible yet.
TEST_F(StudentCreationTest, StandsOnItsSeatsCentreHiddenUntilCalledIn) {
    Student* student = Student::createWithName("umehara", {1.f, 3.f}, false, 0);
    ASSERT_NE(student, nullptr);
    // Cells are 112 points apart, counted from (96, 336) for cell (0, 0). Cell (1, 3) therefore
    // lies at (208, 672).
    EXPECT_EQ(student->getPosition(), engine::Vec2(96.f + 112.f, 336.f + 3.f * 112.f));
    ASSERT_EQ(Student::students.size(), 1u);
    // Creation itself enters the student in the shared list; the caller has nothing to register.
    EXPECT_EQ(Student::students[0].get(), student);
    EXPECT_EQ(student->getHP(), 100);
    ASSERT_NE(student->getAstralSprite(), nullptr);
    EXPECT_FALSE(student->getAstralSprite()->isVisible());
    EXPECT_TRUE(shows(student->getAstralSprite(), "Students/umehara/0_0_0_0.png"));
    EXPECT_FLOAT_EQ(student->getAstralSprite()->getScale(), 0.7f);
    EXPECT_EQ(student->getAstralSprite()->getLocalZOrder(), 5);
}

TEST_F(StudentCreationTest, ATakenSeatMakesNoStudent) {
    ASSERT_NE(Student::createWithName("umehara", {1.f, 3.f}, false, 0), nullptr);
    // Another name on the same cell is refused too, so it is the seat that counts and not who sits
    // there. Callers have to expect null.
    EXPECT_EQ(Student::createWithName("tennis", {1.f, 3.f}, false, 0), nullptr);
    // The refused creation leaves no entry behind in the list.
    EXPECT_EQ(Student::students.size(), 1u);
}

struct LevelCase {
    const char* name;
    const char* student;
    // The stage passed to createWithName, which may lie outside the student's stages.
    int asked;
    int level;
};

class StudentLevelClamp : public StudentCreationTest, public ::testing::WithParamInterface<LevelCase> {};

// A stage out of range is not an error: creation succeeds and moves it to the nearest stage the
// student has.
TEST_P(StudentLevelClamp, KeepsTheStageWithinTheStudentsStages) {
    Student* student = Student::createWithName(GetParam().student, {2.f, 2.f}, false, GetParam().asked);
    ASSERT_NE(student, nullptr);
    EXPECT_EQ(student->getLevel(), GetParam().level);
}

// The fighter's three stages are 0 to 2, so 7 becomes 2 and -3 becomes 0. A character with a
// single stage ends at 0 even when 2 is asked for.
INSTANTIATE_TEST_SUITE_P(Levels, StudentLevelClamp,
                         ::testing::Values(LevelCase{"within", "umehara", 1, 1},
                                           LevelCase{"above", "umehara", 7, 2},
                                           LevelCase{"below", "umehara", -3, 0},
                                           LevelCase{"single_stage", "nakamura", 2, 0}),
                         caseName<LevelCase>);

struct SeatCase {
    const char* name;
    int x;
    int y;
    const char* picture;  // none for a seat without one
};

class StudentSeatPicture : public StudentCreationTest, public ::testing::WithParamInterface<SeatCase> {};

// Every case seats "generic", so a picture such as umehara's can only come from the cell and not
// from the name.
TEST_P(StudentSeatPicture, BelongsToTheSeatWhoeverSitsThere) {
    const SeatCase& c = GetParam();
    // The casts are needed because braces do not allow an int variable to be narrowed to float
    // implicitly.
    Student* student =
        Student::createWithName("generic", {static_cast<float>(c.x), static_cast<float>(c.y)}, false, 0);
    ASSERT_NE(student, nullptr);
    engine::Sprite* seated = student->getPhysicalSprite();
    ASSERT_NE(seated, nullptr);
    EXPECT_FLOAT_EQ(seated->getScale(), 0.7f);
    if (c.picture) {
        EXPECT_TRUE(shows(seated, c.picture));
    } else {
        EXPECT_EQ(seated->getSpriteFrame(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, StudentSeatPicture,
                         ::testing::Values(SeatCase{"nakamura_seat", 0, 0, "Students/nakamura/real.png"},
                                           SeatCase{"umehara_seat", 1, 3, "Students/umehara/real.png"},
                                           SeatCase{"cute_seat", 0, 4, "Students/cute/real.png"},
                                           SeatCase{"generic_first", 2, 0, "Students/generic/real_1.png"},
                                           SeatCase{"generic_sixth", 1, 4, "Students/generic/real_6.png"},
                                           SeatCase{"generic_last", 4, 4, "Students/generic/real_3.png"}),
                         caseName<SeatCase>);

TEST_F(StudentCreationTest, BlinksOverItsEyesAtItsOwnOffset) {
    Student* student = Student::createWithName("tennis", {1.f, 1.f}, false, 0);
    ASSERT_NE(student, nullptr);
    engine::Sprite* blink = student->getBlinkSprite();
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(shows(blink, "Students/blinking/tennis_blink.png"));
    // The blink picture is there from the start but fully transparent, so visibility alone does
    // not tell whether the eyes are closed.
    EXPECT_EQ(blink->getOpacity(), 0);
    // The offset is measured down from the top edge of the astral picture, so the height is read
    // from the sprite instead of being written as a number.
    const float height = student->getAstralSprite()->getContentSize().height;
    EXPECT_EQ(blink->getPosition(), engine::Vec2(84.f, height - 101.f));
}

TEST_F(StudentCreationTest, MiriotaWearsTheSkinOfHerBestWeapon) {
    // The record goes in before the student is made, since creation holds the asked stage 1 within
    // the stages of the record.
    GameControl::student_parameters["miriota"] = fighter("miriota");
    GameControl::getInstance()->unlockSigSauer();
    Student* student = Student::createWithName("miriota", {4.f, 0.f}, false, 1);
    ASSERT_NE(student, nullptr);
    // The first unlock happened before creation, so the pictures checked below are already those
    // of skin 1.
    EXPECT_EQ(student->getAstralSpriteSkin(), 1);
    EXPECT_TRUE(shows(student->getAstralSprite(), "Students/miriota/1_1_0_0.png"));
    EXPECT_TRUE(shows(student->getBlinkSprite(), "Students/blinking/miriota_1_blink.png"));
    GameControl::getInstance()->unlockM27();
    // The skin is worked out at each call: a weapon unlocked later changes the answer for a
    // student that is already seated. Only the number is checked here, not the picture.
    EXPECT_EQ(student->getAstralSpriteSkin(), 2);
}

TEST_F(StudentCreationTest, EachFacingWindsUpOverTheAttackTime) {
    Student* student = Student::createWithName("umehara", {1.f, 3.f}, false, 0);  // attack time 0.5 s
    ASSERT_NE(student, nullptr);
    for (int facing = 0; facing < 4; ++facing) {
        // The action comes back under a more general type without a duration. A failed cast gives
        // null and stops the test before it is used.
        auto* action = dynamic_cast<engine::FiniteTimeAction*>(student->getAttackAction(facing));
        ASSERT_NE(action, nullptr) << facing;
        // A frame time of delay, then the two attack frames and the closing one.
        EXPECT_NEAR(action->getDuration(), 0.25f + 3 * 0.25f, 1e-4f) << facing;
    }
}

TEST_F(StudentCreationTest, WithoutAttackFramesTheWindUpIsOneFrameAndOtherFacingsFallBackToFacingDown) {
    // Set before creation so that the wind-up has a known length to be compared with.
    GameControl::student_parameters["nakamura"].attacktime = {0.5f};
    Student* student = Student::createWithName("nakamura", {0.f, 0.f}, false, 0);  // only its idle frame
    ASSERT_NE(student, nullptr);
    const auto duration = [student](int facing) {
        const auto* action = dynamic_cast<const engine::FiniteTimeAction*>(student->getAttackAction(facing));
        // An action of the wrong type, or none, gives -1, which matches no expected duration, so
        // the check fails instead of reading through null.
        return action ? action->getDuration() : -1.f;
    };
    // Facing 0 lasts 1 s: a delay of one frame time, here the whole 0.5 s because there is only
    // one frame, and then that frame.
    EXPECT_FLOAT_EQ(duration(0), 0.5f + 0.5f) << "the idle frame alone, over the whole attack time";
    // The three other facings have no frames of their own and last 0.8 s, so the delay before the
    // fallback is 0.3 s and not the frame time.
    for (int facing = 1; facing < 4; ++facing) EXPECT_FLOAT_EQ(duration(facing), 0.3f + 0.5f) << facing;
}

TEST_F(StudentCreationTest, ANameThatIsNoCharacterIsWarnedAbout) {
    Student* student = Student::createWithName("stranger", {2.f, 2.f}, false, 0);
    // An unknown name still gives a student on the seat. What it lacks is the astral sprite, so
    // code that may meet such a name must check for null before using it.
    ASSERT_NE(student, nullptr);
    EXPECT_TRUE(log_.has("WARNING: Could not init human with name: stranger"));
    EXPECT_EQ(student->getAstralSprite(), nullptr);
}

TEST_F(StudentCreationTest, AnEmptySeatHasAnEmptyAstralBodyAndNoHP) {
    Student* student = seat("generic", {2.f, 0.f});
    ASSERT_NE(student, nullptr);
    EXPECT_EQ(student->getHP(), 0);
    // Unlike a student of unknown name, an empty seat does have an astral sprite; only its frame
    // is missing. The HP bar is not created at all.
    EXPECT_EQ(student->getAstralSprite()->getSpriteFrame(), nullptr);
    EXPECT_EQ(student->getHPBarFront(), nullptr);
}

TEST_F(StudentCreationTest, TheAttackOnomatopoeiaIsTheCharactersOwn) {
    // The three students sit on different cells, because a second creation on a taken one would
    // return null and the call on it would crash.
    EXPECT_EQ(Student::createWithName("hara", {2.f, 2.f}, false, 0)->getAttackOnomatopoeia(), 9);
    EXPECT_EQ(Student::createWithName("cute", {0.f, 4.f}, false, 0)->getAttackOnomatopoeia(), 7);
    EXPECT_EQ(Student::createWithName("generic", {3.f, 4.f}, false, 0)->getAttackOnomatopoeia(), 13);
}

TEST_F(StudentCreationTest, ATouchPicksTheStudentWithinFortyPoints) {
    Student* student = Student::createWithName("umehara", {1.f, 3.f}, false, 0);
    ASSERT_NE(student, nullptr);
    const engine::Vec2 centre = student->getPosition();
    // The corner (40, -40) is about 56 points from the centre and still inside, so each axis is
    // compared by itself and the edge belongs to the box. One point further on a single axis is
    // outside.
    EXPECT_TRUE(student->pointInsideStudentBox(centre + engine::Vec2(40.f, -40.f)));
    EXPECT_FALSE(student->pointInsideStudentBox(centre + engine::Vec2(41.f, 0.f)));
}

}  // namespace
}  // namespace velmora_test
