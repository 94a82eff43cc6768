// A student's HP and bar, fainting, the hits it takes, the hurt tint and freezing.

#include <gtest/gtest.h>

#include "battle/student.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/event/event_listener.h"
#include "services/engine/render/program_state.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Adds a record of the faint events sent during a test, so that tests can tell a student that has
// fainted from one whose fainting was also announced.
class StudentHealthTest : public BattleUnitsTest {
  protected:
    void SetUp() override {
        BattleUnitsTest::SetUp();
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            Student::kDamagedEvent, [this](engine::EventCustom* event) {
                // The event carries the student as untyped user data, and the cast relies on the
                // sender having put a Student there. The handler writes into this fixture, so it
                // must not be called after the fixture is gone.
                fainted.push_back(static_cast<Student*>(event->getUserData()));
            });
    }

    // One entry per event, in the order sent. Comparing the whole list therefore also catches an
    // event sent twice.
    std::vector<Student*> fainted;
};

TEST_F(StudentHealthTest, TheBarShowsTheShareOfHPLeft) {
    Student* student = seat("umehara", {1.f, 3.f});
    ASSERT_NE(student, nullptr);
    // The round caps are drawn as polygons, so lengths are compared with each other to the point.
    const float full = barLength(student->getHPBarFront(), 3.f);
    EXPECT_NEAR(full, 45.f, 0.5f);
    student->setHP(40, true);
    // At 40 of 100 HP the bar is 18 of its 45 points long, so it has lost 27. The error of the
    // caps cancels out in the difference, which allows a much finer tolerance than for the full
    // length.
    EXPECT_NEAR(full - barLength(student->getHPBarFront(), 3.f), 45.f - 18.f, 1e-3f);
    // HP above the maximum is cut to it, so 500 gives 100 and the ratio stays at 1.
    student->setHP(500, true);
    EXPECT_EQ(student->getHP(), 100);
    EXPECT_FLOAT_EQ(student->getHPRatio(), 1.f);
}

TEST_F(StudentHealthTest, FaintingSendsStudentDamagedOnceAndShowsTheFaintedPicture) {
    Student* student = seat("umehara", {1.f, 3.f});
    ASSERT_NE(student, nullptr);
    // Leaves 40 HP, so nothing is sent yet. The second hit takes the student past zero and the
    // third finds it fainted already; together they give a single event.
    student->addDamage(60);
    EXPECT_TRUE(fainted.empty());
    student->addDamage(60);
    student->addDamage(60);
    EXPECT_EQ(fainted, (std::vector<Student*>{student}));
    EXPECT_TRUE(student->isFainted());
    EXPECT_EQ(student->getAstralSprite()->getSpriteFrame(), frame("Students/umehara/fainted.png"));
    // The eyes of the blink picture would not fit the fainted one, so it is hidden with the
    // change.
    EXPECT_FALSE(student->getBlinkSprite()->isVisible());

    // HP above zero ends the faint, which lets the student faint a second time below, this time
    // without notify.
    student->setHP(50, true);
    EXPECT_FALSE(student->isFainted());
    student->setHP(0, false);
    EXPECT_EQ(fainted.size(), 1u) << "without notify nothing is sent";
    EXPECT_TRUE(student->isFainted());
}

TEST_F(StudentHealthTest, AFixedStudentFaintsWithItsOwnPictureAndNakamuraNeverFaints) {
    Student* fixed = seat("umehara", {1.f, 3.f}, 0, true);
    Student* nakamura = seat("nakamura", {0.f, 0.f});
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(nakamura, nullptr);
    fixed->setHP(0, true);
    // The same call as for the fixed student, with notify on, yet it neither makes nakamura faint
    // nor sends an event.
    nakamura->setHP(0, true);
    EXPECT_EQ(fixed->getAstralSprite()->getSpriteFrame(), frame("Students/umehara/fainted_original.png"));
    EXPECT_FALSE(nakamura->isFainted());
    EXPECT_EQ(fainted, (std::vector<Student*>{fixed}));
}

TEST_F(StudentHealthTest, ARaisedShieldTakesWholeHitsAndFadesDownToItsFloor) {
    Student* student = seat("umehara", {1.f, 3.f});
    ASSERT_NE(student, nullptr);
    // A shield of 100 takes three hits here: 50 leaves half of it and an opacity of 127, 150 uses
    // it up without touching HP, and only the 30 after that reaches the student.
    student->useShield(100);
    engine::Sprite* shieldPicture = student->getShieldSprite();
    ASSERT_NE(shieldPicture, nullptr);
    EXPECT_EQ(shieldPicture->getOpacity(), 255);
    student->addDamage(50);
    EXPECT_EQ(shieldPicture->getOpacity(), 127);
    student->addDamage(150);
    EXPECT_EQ(student->getHP(), 100) << "no carry-over to HP";
    // A used-up shield stays faintly visible at opacity 20. Its sprite goes away with the next
    // hit, so a sprite that is still there does not mean that strength is left.
    EXPECT_EQ(shieldPicture->getOpacity(), 20);
    student->addDamage(30);
    EXPECT_EQ(student->getHP(), 70);
    EXPECT_EQ(student->getShieldSprite(), nullptr);
}

TEST_F(StudentHealthTest, HitsAreIgnoredWhileFrozenAscendingOrDuringTheUltimate) {
    Student* student = seat("umehara", {1.f, 3.f});
    ASSERT_NE(student, nullptr);
    student->setFrozen(true);
    student->addDamage(10);
    student->setFrozen(false);
    // Setting the level with true starts an ascension even though the stage stays 0.
    student->setLevel(0, true);
    student->addDamage(10);
    // The limit of 600 frames turns an ascension that never ends into a failed assertion instead
    // of an endless loop.
    for (int frame = 0; frame < 600 && student->isAscending(); ++frame) step();
    ASSERT_FALSE(student->isAscending());
    student->useUltimate();
    student->addDamage(10);
    student->updateUltimate(7.f);  // the whole ultimate at once
    ASSERT_FALSE(student->isUltimateActive());
    // None of the three hits of 10 may have counted. The hit after this is the control: once
    // nothing protects the student, the same damage does lower its HP.
    EXPECT_EQ(student->getHP(), 100);
    student->addDamage(10);
    EXPECT_EQ(student->getHP(), 90);
}

TEST_F(StudentHealthTest, TheHurtTintTurnsPinkInATenthOfASecondAndBackInTwoTenths) {
    Student* student = seat("umehara", {1.f, 3.f});
    ASSERT_NE(student, nullptr);
    engine::Sprite* astral = student->getAstralSprite();
    student->showDamagedAnimation();
    // Six frames are the tenth of a second in which the tint reaches full pink.
    step(6);
    EXPECT_EQ(astral->getColor(), (engine::Color3B{225, 124, 150}));
    step(6);
    // Six of the twelve frames back to white have passed, so green lies between 124 and 255. Only
    // the bounds are checked, not the exact blend.
    const engine::Color3B halfway = astral->getColor();
    EXPECT_GT(halfway.g, 124);
    EXPECT_LT(halfway.g, 255);
    // One frame more than the six still needed, so rounding in the summed frame times cannot leave
    // the tint just short of white.
    step(7);
    EXPECT_EQ(astral->getColor(), engine::Color3B::white());
}

TEST_F(StudentHealthTest, FreezingGraysAndHoldsTheAstralBodyUntilUnfrozen) {
    Student* student = seat("umehara", {1.f, 3.f});
    ASSERT_NE(student, nullptr);
    engine::Sprite* astral = student->getAstralSprite();
    // Freezing changes three things on the sprite: its shader program, its blend mode and whether
    // it is paused. The first and last are checked again after unfreezing.
    student->setFrozen(true);
    EXPECT_TRUE(student->isFrozen());
    EXPECT_EQ(astral->getProgramState()->getProgram(),
              engine::ShaderProgramCache::getInstance()->getProgram("GrayscaleProgram"));
    EXPECT_EQ(astral->getBlendFunc(), engine::BlendMode::NonPremultiplied);
    EXPECT_TRUE(astral->isPaused());
    EXPECT_TRUE(log_.has("Student umehara frozen."));
    student->showDamagedAnimation();
    EXPECT_EQ(astral->getNumberOfRunningActions(), 0u) << "no hurt tint while frozen";
    // Ending the general pause must not wake a frozen student; only setFrozen(false) does.
    student->setStudentPaused(false);
    EXPECT_TRUE(astral->isPaused()) << "a frozen student stays held";

    student->setFrozen(false);
    EXPECT_FALSE(astral->isPaused());
    EXPECT_EQ(astral->getProgramState()->getProgram(),
              engine::ShaderProgramCache::getInstance()->getProgram(
                  engine::ShaderProgramCache::kPositionTextureColorNoMVP));
    EXPECT_TRUE(log_.has("Student umehara un-frozen."));
}

TEST_F(StudentHealthTest, HealingGoesToTheLowestShareOfHPFirst) {
    Student* hurt = seat("umehara", {1.f, 3.f});
    Student* fine = seat("tennis", {1.f, 1.f});
    ASSERT_NE(fine, nullptr);
    hurt->setHP(30, true);
    // The hurt student has a share of 0.3 and sorts before the full one. The swapped call has to
    // be false, as a sort needs a strict order.
    EXPECT_TRUE(Student::compare(hurt, fine));
    EXPECT_FALSE(Student::compare(fine, hurt));
}

}  // namespace
}  // namespace velmora_test
