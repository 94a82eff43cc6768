// A student's numbers from its rules records, its experience level and its ultimate.

#include <gtest/gtest.h>

#include "battle/student.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Each test fills GameControl's records first and seats the student afterwards, then reads the
// getters. The records come from BattleUnitsTest, whose fighter() has three stages with different
// range, damage, cost and HP, so a number shows which stage was read.
class StudentValuesTest : public BattleUnitsTest {
  protected:
    // Experience level bonuses for `name`, with the student at experience level `reached`.
    void levelUp(const std::string& name, int reached) {
        // Entry n is the bonus at experience level n. The hp list has one entry more than the
        // others, so level 3 still finds an HP bonus but no range, speed or power bonus.
        StudentLevelParameter levels;
        levels.range = {0.f, 0.1f, 0.2f};
        levels.speed = {0.f, 0.1f, 0.2f};
        levels.power = {0.f, 0.5f, 1.f};
        levels.hp = {0.f, 0.5f, 1.f, 1.5f};
        levels.max_level = 3;
        GameControl::student_level_parameters[name] = levels;
        for (int i = 0; i < reached; ++i) GameControl::getInstance()->levelUpCharacter(name);
    }
};

// Stage 1 gives 160, 120 and 150 from the record, and level 2 adds 0.2 to range and 1.0 to power
// and HP, so HP is 150 * 2 = 300. Speed shortens only the cooldown, by the factor 1 - 0.2; the
// attack time stays at 0.5.
TEST_F(StudentValuesTest, TheStageAndTheExperienceLevelMakeTheNumbers) {
    levelUp("umehara", 2);
    Student* student = seat("umehara", {1.f, 3.f}, 1);
    ASSERT_NE(student, nullptr);
    EXPECT_FLOAT_EQ(student->getRange(), 160.f * 1.2f);
    EXPECT_FLOAT_EQ(student->getAttackTime(), 0.5f);
    EXPECT_FLOAT_EQ(student->getCooldownTime(), 1.f * 0.8f);
    EXPECT_FLOAT_EQ(student->getDamage(), 120.f * 2.f);
    EXPECT_EQ(student->getMaxHP(), 300);
    EXPECT_EQ(student->getHP(), 300);
}

// HP still has its entry: 100 * (1 + 1.5) = 250. Range and damage stay at the plain stage 0
// values.
TEST_F(StudentValuesTest, AnExperienceLevelBeyondTheListsReadsAsNoBonus) {
    levelUp("umehara", 3);  // the range, speed and power lists stop at level 2
    Student* student = seat("umehara", {1.f, 3.f});
    ASSERT_NE(student, nullptr);
    EXPECT_FLOAT_EQ(student->getRange(), 150.f);
    EXPECT_FLOAT_EQ(student->getDamage(), 100.f);
    EXPECT_EQ(student->getMaxHP(), 250);
}

// Both lists hold stage 0 only and the student sits at stage 2, so the getters must give 0 and an
// empty name, and the attack info must carry the same 0.
TEST_F(StudentValuesTest, AStageBeyondADebuffListReadsAsNoDebuff) {
    GameControl::student_parameters["hara"].debuff_stun_time = {1.f};
    GameControl::student_parameters["hara"].throw_image_names = {"hara_0.png"};
    Student* student = seat("hara", {2.f, 2.f}, 2);
    ASSERT_NE(student, nullptr);
    EXPECT_FLOAT_EQ(student->getDebuffStunTime(), 0.f);
    EXPECT_EQ(student->getThrowImageName(), "");
    EXPECT_FLOAT_EQ(student->createAttackInfo().stunTime, 0.f);
}

TEST_F(StudentValuesTest, AStudentWithoutARecordHasNothingAndNoShareOfHP) {
    Student* student = seat("tsundere", {3.f, 3.f});
    ASSERT_NE(student, nullptr);
    EXPECT_EQ(student->getMaxHP(), 0);
    // With a maximum of 0 the ratio must still come out as 0, not as the result of a division by
    // zero.
    EXPECT_FLOAT_EQ(student->getHPRatio(), 0.f);
    EXPECT_FLOAT_EQ(student->getRange(), 0.f);
    EXPECT_EQ(student->getCopyCost(), 0);
    EXPECT_EQ(student->getAttackSoundName(), "");
}

TEST_F(StudentValuesTest, TennisAndMiriotaReachEverywhereDuringTheirUltimateAndMiriotaStopsCooling) {
    // The fixture's own records do not include miriota.
    GameControl::student_parameters["miriota"] = fighter("miriota");
    Student* tennis = seat("tennis", {1.f, 1.f});
    Student* miriota = seat("miriota", {4.f, 0.f});
    Student* umehara = seat("umehara", {1.f, 3.f});
    ASSERT_NE(umehara, nullptr);
    for (Student* student : {tennis, miriota, umehara}) student->useUltimate();
    EXPECT_FLOAT_EQ(tennis->getRange(), 2000.f);
    EXPECT_FLOAT_EQ(miriota->getRange(), 2000.f);
    // The control: an ultimate alone does not widen the range, so umehara keeps the 150 of stage
    // 0.
    EXPECT_FLOAT_EQ(umehara->getRange(), 150.f);
    EXPECT_FLOAT_EQ(miriota->getCooldownTime(), 0.f);
    EXPECT_FLOAT_EQ(tennis->getCooldownTime(), 1.f);
}

TEST_F(StudentValuesTest, MiriotasTimingFollowsHerSkinNotHerStage) {
    StudentParameter record = fighter("miriota");
    // Three different values, so the result tells which entry was used: the student is at stage 0,
    // yet 0.8 and 3 are the third entries.
    record.attacktime = {0.4f, 0.6f, 0.8f};
    record.cooltime = {1.f, 2.f, 3.f};
    GameControl::student_parameters["miriota"] = record;
    GameControl::getInstance()->unlockM27();
    Student* miriota = seat("miriota", {4.f, 0.f}, 0);
    ASSERT_NE(miriota, nullptr);
    EXPECT_FLOAT_EQ(miriota->getAttackTime(), 0.8f);
    EXPECT_FLOAT_EQ(miriota->getCooldownTime(), 3.f);
}

}  // namespace
}  // namespace velmora_test
