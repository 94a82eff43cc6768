// One student attack reaching zombies: affinity, random extra, criticals, debuffs, splash and what shows.

#include <gtest/gtest.h>

#include <set>

#include "battle/attack_info.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "services/engine/scene/label.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Sends AttackInfo values through Student::attackToZonbie at spawned zombies and reads the HP
// lost, the debuffs left and the number label in the layer. SetUp writes the zombie kinds and
// umehara's affinities before any zombie is spawned. The damage is random, so amounts are checked
// as ranges over many hits, or only as a loss against the starting HP.
class StudentAttackTest : public BattleUnitsTest {
  protected:
    void SetUp() override {
        BattleUnitsTest::SetUp();
        KindSpec slowImmune = kindOf("football", Gait::Walks);
        slowImmune.slowImmune = true;
        writeKinds({kindOf("kendo", Gait::Walks), kindOf("runner", Gait::Walks),
                    kindOf("normal", Gait::Walks), slowImmune});
        StudentParameter& umehara = GameControl::student_parameters["umehara"];
        umehara.strong = {"kendo"};
        umehara.weak = {"runner"};
    }

    // The amounts of `hits` strikes of `info` on a fresh zombie of `kind`, split by whether the number
    // shown was the critical (red) one.
    struct Dealt {
        // Ordered sets of the distinct amounts: the first and last elements are the smallest and
        // largest damage seen.
        std::set<int> normal;
        std::set<int> critical;
    };
    Dealt strike(const std::string& kind, const AttackInfo& info, int hits) {
        Zonbie* zombie = spawnAt(kind, {300.f, 600.f});
        Dealt dealt;
        // An empty result makes the caller's check for normal hits fail, so a failed spawn can't
        // pass unnoticed.
        if (!zombie) return dealt;
        for (int i = 0; i < hits; ++i) {
            const int before = zombie->getHP();
            // Removing everything drops the last number, as shownNumber() returns the first label
            // it finds. The zombie goes too and must be put back, because one outside the scene
            // gets no number.
            layer_->removeAllChildren();
            layer_->addChild(zombie);
            Student::attackToZonbie(zombie, info);
            const int amount = before - zombie->getHP();
            const engine::Label* number = shownNumber();
            // ASSERT_NE can't be used in a function that returns a value, so the failure is
            // recorded here and the hit is skipped.
            EXPECT_NE(number, nullptr);
            if (!number) continue;
            EXPECT_EQ(number->getString(), std::to_string(amount));
            (number->getColor() == engine::Color3B::red() ? dealt.critical : dealt.normal).insert(amount);
        }
        return dealt;
    }

    const engine::Label* shownNumber() const {
        for (engine::Node* child : layer_->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) return label;
        }
        return nullptr;
    }

    static AttackInfo hit(const std::string& name, float damage) {
        AttackInfo info;
        info.name = name;
        info.damage = damage;
        return info;
    }
};

// The affinity is applied first, then an extra below a tenth, then the critical, rounded down.
// Against kendo, 100 becomes 150, the extra of 0 to 14 gives up to 164, and a critical reaches 164
// * 1.5 = 246. A damage of 9 has no whole tenth, so it stays 9, or 13 as a critical.
struct AmountCase {
    const char* name;
    const char* student;
    const char* kind;
    float damage;
    int lowest;
    int highest;
    int lowestCritical;
    int highestCritical;
};

class StudentAttackAmount : public StudentAttackTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(StudentAttackAmount, DealsTheAffinityTimesTheDamageWithUpToATenthMoreAndOneInTenCritical) {
    const AmountCase& c = GetParam();
    const Dealt dealt = strike(c.kind, hit(c.student, c.damage), 300);
    ASSERT_FALSE(dealt.normal.empty());
    ASSERT_FALSE(dealt.critical.empty()) << "a fixed seed gives some criticals in 300 hits";
    EXPECT_EQ(*dealt.normal.begin(), c.lowest);
    EXPECT_EQ(*dealt.normal.rbegin(), c.highest);
    EXPECT_GE(*dealt.critical.begin(), c.lowestCritical);
    EXPECT_LE(*dealt.critical.rbegin(), c.highestCritical);
}

INSTANTIATE_TEST_SUITE_P(
    Affinities, StudentAttackAmount,
    ::testing::Values(AmountCase{"neutral", "umehara", "normal", 100.f, 100, 109, 150, 163},
                      AmountCase{"strong_against_kendo", "umehara", "kendo", 100.f, 150, 164, 225, 246},
                      AmountCase{"weak_against_runner", "umehara", "runner", 100.f, 50, 54, 75, 81},
                      AmountCase{"small_damage_gets_no_extra", "umehara", "normal", 9.f, 9, 9, 13, 13},
                      AmountCase{"no_student_is_neutral", "", "kendo", 100.f, 100, 109, 150, 163}),
    caseName<AmountCase>);

TEST_F(StudentAttackTest, AboutOneHitInTenIsCritical) {
    const int hits = 1000;
    int critical = 0;
    Zonbie* zombie = spawnAt("normal", {300.f, 600.f});
    ASSERT_NE(zombie, nullptr);
    for (int i = 0; i < hits; ++i) {
        const int before = zombie->getHP();
        Student::attackToZonbie(zombie, hit("umehara", 100.f));
        // The damage alone tells the kinds apart: a neutral hit of 100 gives at most 109 and a
        // critical at least 150.
        if (before - zombie->getHP() >= 150) ++critical;
    }
    // About 100 criticals are expected in 1000 hits, with a standard deviation near 9.5, so the
    // bounds lie some four deviations away on either side.
    EXPECT_GT(critical, 60);
    EXPECT_LT(critical, 140);
}

TEST_F(StudentAttackTest, LaysEveryDebuffTheZombieIsNotImmuneTo) {
    Zonbie* plain = spawnAt("normal", {300.f, 600.f});
    Zonbie* immune = spawnAt("football", {500.f, 900.f});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(immune, nullptr);
    AttackInfo info = hit("umehara", 10.f);
    info.dotTime = 3.f;
    info.dotDamage = 7.f;
    info.slowTime = 2.f;
    info.slowRatio = 0.5f;
    info.blindTime = 1.f;
    info.stunTime = 0.5f;
    Student::attackToZonbie(plain, info);
    Student::attackToZonbie(immune, info);
    EXPECT_EQ(plain->getDotDamage(), 7);
    EXPECT_FLOAT_EQ(plain->getSlowRatio(), 0.5f);
    EXPECT_FLOAT_EQ(plain->getBlindTime(), 1.f);
    EXPECT_FLOAT_EQ(plain->getStunTime(), 0.5f);
    // A ratio of 1 is full speed, so the slow was not applied although the same attack laid its
    // other debuff.
    EXPECT_FLOAT_EQ(immune->getSlowRatio(), 1.f);
    EXPECT_EQ(immune->getDotDamage(), 7) << "only its own immunity is skipped";
}

TEST_F(StudentAttackTest, ASplashStrikesEveryOtherZombieWithinItsRadius) {
    Zonbie* struck = spawnAt("normal", {300.f, 600.f});
    Zonbie* near = spawnAt("normal", {340.f, 600.f});
    Zonbie* far = spawnAt("normal", {300.f, 700.f});
    ASSERT_NE(far, nullptr);
    // The neighbours stand 40 and 100 units from the struck zombie, one on each side of the radius
    // of 50.
    AttackInfo info = hit("umehara", 10.f);
    info.splashRadius = 50.f;
    Student::attackToZonbie(struck, info);
    EXPECT_LT(struck->getHP(), kToughHP);
    EXPECT_LT(near->getHP(), kToughHP);
    EXPECT_EQ(far->getHP(), kToughHP);
}

TEST_F(StudentAttackTest, AZombieOutsideTheSceneShowsNoPunchNorNumber) {
    Zonbie* zombie = spawnAt("normal", {300.f, 600.f});
    ASSERT_NE(zombie, nullptr);
    // The extra reference keeps the zombie alive once its parent lets go of it; the release at the
    // end gives it back.
    zombie->retain();
    zombie->removeFromParent();
    Student::attackToZonbie(zombie, hit("umehara", 10.f));
    EXPECT_LT(zombie->getHP(), kToughHP);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    zombie->release();
}

TEST_F(StudentAttackTest, TheStudentsAttackCarriesItsStageValues) {
    StudentParameter& tennis = GameControl::student_parameters["tennis"];
    // Each list holds one value per stage, and the student is created at stage 1, so the second
    // entry of each is expected. The first entries differ, so reading the wrong stage would show.
    tennis.area_attack_circle = {0.f, 40.f};
    tennis.debuff_slow_time = {1.f, 2.f};
    tennis.debuff_slow_ratio = {0.8f, 0.6f};
    Student* student = Student::createWithName("tennis", {1.f, 1.f}, false, 1);
    ASSERT_NE(student, nullptr);
    const AttackInfo info = student->createAttackInfo();
    EXPECT_EQ(info.name, "tennis");
    EXPECT_FLOAT_EQ(info.damage, 120.f);
    EXPECT_FLOAT_EQ(info.splashRadius, 40.f);
    EXPECT_FLOAT_EQ(info.slowTime, 2.f);
    EXPECT_FLOAT_EQ(info.slowRatio, 0.6f);
    EXPECT_FLOAT_EQ(info.stunTime, 0.f) << "an empty debuff list lays nothing";
}

}  // namespace
}  // namespace velmora_test
