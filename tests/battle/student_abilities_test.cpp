// The students' abilities besides the ultimates: healing, the shield, ascension, copying and selling a
// seat, calling the astral body in and out, the auras, and standing down at the end of the stage.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/student.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/scene/label.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Puts one or two students on seats, calls a single ability and reads the result from getters, the
// log and the sprites or labels in the battle layer. Time moves only through step(), so an
// animation or fade is checked after a counted number of 1/60 s frames, while what an ability does
// at once is checked before the first step. Tests that change a student's record do so before
// seat(), so the student is seated with the changed values.
class AbilitiesTest : public BattleUnitsTest {
  protected:
    // The flying numbers in the battle layer.
    std::vector<const engine::Label*> numbers() const {
        // Only direct children of the layer are searched, so a label nested inside a student or
        // another node is not counted.
        std::vector<const engine::Label*> found;
        for (engine::Node* child : layer_->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) found.push_back(label);
        }
        return found;
    }

    // The sprites of the battle layer showing `frameName`.
    int showing(const std::string& frameName) const {
        return static_cast<int>(spritesShowing(layer_, frameName).size());
    }

    // A missing bar counts as not shown, which matters after sell(), where the front bar is null.
    // Only the visible flag is read: a bar faded to opacity 0 still counts as shown, so the fade
    // test checks opacity instead.
    static bool hpBarShown(const Student* student) {
        return student->getHPBarFront() && student->getHPBarFront()->isVisible();
    }

    // Frames until `done` holds (at most `limit`); the frames it took, or -1.
    template <typename Condition>
    int stepUntil(Condition done, int limit = 600) {
        // The condition is tested before each step, so 0 means it already held. The -1 on running
        // out fails both an exact frame count and a lower bound, so callers need no separate
        // timeout check.
        for (int frames = 0; frames <= limit; ++frames) {
            if (done()) return frames;
            step();
        }
        return -1;
    }
};

// The bounds follow from an extra that stays below a fifth of the amount, and a critical of one
// and a half times the sum, rounded down. For 100 the extra is 0 to 19, so a normal heal gives 100
// to 119 and a critical 150 to 178 (119 * 1.5 = 178.5). For 5 a fifth is 1, so the extra can only
// be 0, and the critical is 7.
struct HealCase {
    const char* name;
    int amount;
    int lowest;
    int highest;
    int lowestCritical;
    int highestCritical;
};

class HealSpread : public AbilitiesTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealSpread, AddsUpToAFifthMoreAndOneInTenIsCriticalAndShownLarger) {
    const HealCase& c = GetParam();
    StudentParameter& record = GameControl::student_parameters["umehara"];
    // The maximum is far above any heal here, so the stop at full HP can't cut an amount short and
    // HP minus the starting 1 is exactly what was healed.
    record.hp = {1000000, 1000000, 1000000};
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    // The two kinds are told apart by the label alone: a scale of exactly 0.9 marks a critical.
    // Sets keep the distinct amounts in order, so their ends are the smallest and largest seen.
    std::set<int> normal;
    std::set<int> critical;
    for (int i = 0; i < 300; ++i) {
        student->setHP(1, false);
        // Clearing the layer drops the number of the previous heal, so that exactly one label is
        // left to read. It takes the student out as well, so the student is put back before it is
        // healed.
        layer_->removeAllChildren();
        layer_->addChild(student);
        Student::healStudent(student, c.amount);
        const std::vector<const engine::Label*> shown = numbers();
        ASSERT_EQ(shown.size(), 1u);
        const int healed = student->getHP() - 1;
        EXPECT_EQ(shown.front()->getString(), std::to_string(healed));
        EXPECT_EQ(shown.front()->getColor(), engine::Color3B::green());
        (shown.front()->getScale() == 0.9f ? critical : normal).insert(healed);
    }
    ASSERT_FALSE(normal.empty());
    ASSERT_FALSE(critical.empty()) << "a fixed seed gives some criticals in 300 heals";
    // Normal heals are frequent enough to meet both ends of their range exactly. Criticals are
    // about thirty in 300, too few to count on every value turning up, so they are only held
    // within their bounds.
    EXPECT_EQ(*normal.begin(), c.lowest);
    EXPECT_EQ(*normal.rbegin(), c.highest);
    EXPECT_GE(*critical.begin(), c.lowestCritical);
    EXPECT_LE(*critical.rbegin(), c.highestCritical);
}

INSTANTIATE_TEST_SUITE_P(Amounts, HealSpread,
                         ::testing::Values(HealCase{"four_gets_no_extra", 4, 4, 4, 6, 6},
                                           HealCase{"five_still_gets_none", 5, 5, 5, 7, 7},
                                           HealCase{"hundred_gets_up_to_nineteen", 100, 100, 119, 150, 178}),
                         caseName<HealCase>);

TEST_F(AbilitiesTest, AHealGlowsOnTheStudentAndStopsAtFullHP) {
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    // Only 5 HP are missing, so even the smallest heal of 50 overshoots and the random extra or a
    // critical can't change the result.
    student->setHP(95, false);
    Student::healStudent(student, 50);
    EXPECT_EQ(student->getHP(), 100);
    EXPECT_EQ(showing("Others/effects/heal_hara_back_000.png"), 1);
    EXPECT_EQ(showing("Others/effects/heal_hara_front_000.png"), 1);
}

TEST_F(AbilitiesTest, TheFullHealBringsAFaintedStudentBackWithItsAura) {
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    // The aura has to exist before the faint: setHP(0) hides it, and the heal is then expected to
    // show that same aura again.
    student->showStudentAura();
    student->setHP(0, false);
    ASSERT_FALSE(student->getAuraSprite()->isVisible());
    // This overload takes no amount and fills the HP to the maximum, even from 0. The static
    // healStudent(student, amount) used in the tests above adds a given amount.
    student->healStudent();
    EXPECT_EQ(student->getHP(), 100);
    EXPECT_FALSE(student->isFainted());
    EXPECT_EQ(student->getAstralSprite()->getSpriteFrame(), frame("Students/umehara/0_0_0_0.png"));
    EXPECT_TRUE(student->getAuraSprite()->isVisible());
    EXPECT_TRUE(log_.has("Student 'umehara' healed."));
}

// The healed names are compared as a vector, so they must stand in the order of Student::students,
// not just be the right set.
struct RecoveryCase {
    const char* name;
    float splash;
    bool round;
    const char* onCentre;  // who sits on the centre seat (2, 2); the other of the two sits on (0, 4)
    std::vector<std::string> healed;
};

class Recovery : public AbilitiesTest, public ::testing::WithParamInterface<RecoveryCase> {};

// Around the centre seat: "cute" one seat right (in reach), "suibu" two right (out of it), and nakamura,
// an empty seat and a fainted "yanki" one seat away, none of whom is healed.
TEST_P(Recovery, HealsTheLivingCharactersAroundThePoint) {
    const RecoveryCase& c = GetParam();
    StudentParameter& hara = GameControl::student_parameters["hara"];
    hara.damage = {30, 30, 30};
    // The range is set apart from the splash radius because the round case has a splash of 0 and
    // still has to reach one seat. A seat one step from the centre is healed in both area cases,
    // one two steps away in neither.
    hara.range = {150.f, 150.f, 150.f};
    hara.area_attack_circle = {c.splash, c.splash, c.splash};
    hara.round_attack = c.round;
    hara.recovery = true;
    GameControl::student_parameters["suibu"] = fighter("suibu");
    // The centre of the healed area moves with the case: the target for a splash, the healer for a
    // round attack. Whoever is not on the centre sits on (0, 4), out of reach, so the result shows
    // which of the two the area was measured from.
    const bool haraInTheMiddle = std::string(c.onCentre) == "hara";
    Student* healer = seat("hara", haraInTheMiddle ? engine::Vec2(2.f, 2.f) : engine::Vec2(0.f, 4.f));
    Student* target = seat("tennis", haraInTheMiddle ? engine::Vec2(0.f, 4.f) : engine::Vec2(2.f, 2.f));
    seat("cute", {3.f, 2.f});
    seat("suibu", {4.f, 2.f});
    Student* nakamura = seat("nakamura", {2.f, 3.f});
    seat("generic", {1.f, 2.f});
    Student* fainted = seat("yanki", {2.f, 1.f});
    ASSERT_NE(fainted, nullptr);
    // A low HP for everyone, the empty seat and nakamura included, leaves room for a heal to show
    // on any of them.
    for (Student* student : Student::students) student->setHP(5, false);
    // This must follow the loop, which would otherwise lift the fainted student back to 5 HP.
    fainted->setHP(0, false);

    healer->recoveryToStudent(target);
    std::vector<std::string> healed;
    for (const Student* student : Student::students) {
        // The fainted student starts from 0 and the others from 5, so each is compared with its
        // own starting value. A revived student would therefore appear in the list and fail the
        // comparison.
        if (student->getHP() > (student == fainted ? 0 : 5)) healed.push_back(student->getName());
    }
    EXPECT_EQ(healed, c.healed);
    EXPECT_EQ(nakamura->getHP(), 5);
    // The message must appear in the single target case, where nobody is healed, and must be
    // absent when an area heal has run.
    EXPECT_EQ(log_.has("Single target healing not implemented, add ressurection here"), c.healed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Recovery,
    ::testing::Values(RecoveryCase{"splash_around_the_target", 120.f, false, "tennis", {"tennis", "cute"}},
                      RecoveryCase{"round_around_the_healer", 0.f, true, "hara", {"hara", "cute"}},
                      RecoveryCase{"single_target_only_logs", 0.f, false, "tennis", {}}),
    caseName<RecoveryCase>);

TEST_F(AbilitiesTest, TheShieldLoopsItsFramesAboveTheAstralBodyAndIsRefilledInPlace) {
    Student* nakamura = seat("nakamura", {0.f, 0.f});
    ASSERT_NE(nakamura, nullptr);
    nakamura->useShield(5);
    EXPECT_TRUE(log_.has("Shield effect created with 12 sprites."));
    engine::Sprite* shield = nakamura->getShieldSprite();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getParent(), nakamura);
    EXPECT_EQ(shield->getLocalZOrder(), nakamura->getAstralSprite()->getLocalZOrder() + 1);
    EXPECT_FLOAT_EQ(shield->getScale(), 0.8f);
    EXPECT_EQ(shield->getSpriteFrame(), frame("Others/effects/shield_000.png"));
    // A frame of 0.2 s lasts 12 steps, so the 13th is safely past the first change.
    step(13);
    EXPECT_EQ(shield->getSpriteFrame(), frame("Others/effects/shield_001.png")) << "0.2 s a frame";
    // Twelve sprites of 12 steps each make one full loop of 144 steps, which lands on the same
    // sprite again.
    step(12 * 12);
    EXPECT_EQ(shield->getSpriteFrame(), frame("Others/effects/shield_001.png")) << "and round again";

    // The opacity follows the share of the shield that is left: 4 of 5 points are gone, so 255 * 1
    // / 5 = 51.
    nakamura->addDamage(4);
    EXPECT_EQ(shield->getOpacity(), 51);
    // Refilling replaces the remaining point instead of adding to it, giving 8 and not 9. The
    // sprite is reused, which is why the creation message is still counted once and the pointer is
    // the same.
    nakamura->useShield(8);
    EXPECT_EQ(nakamura->getShieldSprite(), shield);
    EXPECT_EQ(log_.count("Shield effect created with 12 sprites."), 1);
    EXPECT_EQ(shield->getOpacity(), 255);
    EXPECT_EQ(nakamura->getShield(), 8);
}

TEST_F(AbilitiesTest, LevelUpMovesToTheNextStageAndIsSilentAtTheLast) {
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    // Starting below full HP shows that the stage change refills to the new maximum, rather than
    // keeping the 20 or adding the difference.
    student->setHP(20, false);
    student->levelUp(false);
    EXPECT_TRUE(log_.has("Level up umehara: 0->1"));
    EXPECT_EQ(student->getLevel(), 1);
    EXPECT_EQ(student->getHP(), 150) << "the new stage's full HP";
    EXPECT_FLOAT_EQ(student->getDamage(), 120.f);
    EXPECT_EQ(student->getAstralSprite()->getSpriteFrame(), frame("Students/umehara/1_0_0_0.png"));
    EXPECT_TRUE(hpBarShown(student));
    student->levelUp(false);
    EXPECT_EQ(student->getLevel(), 2);
    // The log length is taken after the second level up, so any line written by the third call
    // would show.
    const size_t lines = log_.lines.size();
    student->levelUp(false);
    EXPECT_EQ(student->getLevel(), 2);
    EXPECT_EQ(log_.lines.size(), lines) << "nothing at the last stage";
}

// Stages count from 0, so a student with three of them has 0 to 2: asking for 7 gives 2 and asking
// for -3 gives 0.
struct StageCase {
    const char* name;
    int asked;
    int stage;
};

class SetLevel : public AbilitiesTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(SetLevel, KeepsTheStageWithinTheStudentsStages) {
    Student* student = seat("umehara", {2.f, 2.f});  // three stages
    ASSERT_NE(student, nullptr);
    student->setLevel(GetParam().asked, false);
    EXPECT_EQ(student->getLevel(), GetParam().stage);
    EXPECT_EQ(student->getHP(), student->getMaxHP());
    // Without this, a stage with no HP record would pass the line above as 0 == 0.
    EXPECT_GT(student->getMaxHP(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, SetLevel,
                         ::testing::Values(StageCase{"within", 1, 1}, StageCase{"past_the_last", 7, 2},
                                           StageCase{"below_the_first", -3, 0}),
                         caseName<StageCase>);

TEST_F(AbilitiesTest, AnAnimatedAscensionHoldsTheStudentOutOfHarmUntilItsEffectEnds) {
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    student->setLevel(1, true);
    EXPECT_TRUE(student->isAscending());
    EXPECT_TRUE(log_.has("Showing upgrade animation..."));
    EXPECT_FALSE(student->getAstralSprite()->isVisible());
    EXPECT_FALSE(hpBarShown(student));
    EXPECT_EQ(showing("Others/effects/tennis_aura_000.png"), 1) << "the ascension aura on the seat";
    // Damage during the ascension is dropped, not stored up: HP stays at 150 here, and the same 40
    // dealt after the effect takes it to 110.
    student->addDamage(40);
    EXPECT_EQ(student->getHP(), 150);

    // Two rounds of five frames at 0.125 s.
    EXPECT_EQ(stepUntil([&] { return !student->isAscending(); }), 75);
    EXPECT_TRUE(log_.has("umehara finished ascending."));
    EXPECT_TRUE(student->getAstralSprite()->isVisible());
    EXPECT_TRUE(hpBarShown(student));
    student->addDamage(40);
    EXPECT_EQ(student->getHP(), 110);
}

TEST_F(AbilitiesTest, AStudentThatFinishedTheStageAscendsWithoutItsBar) {
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    // The order matters: level up normally leaves the bar shown, as the earlier test expects, and
    // the finished flag set beforehand is what keeps it hidden.
    student->setStageFinished();
    student->levelUp(false);
    EXPECT_FALSE(hpBarShown(student));
}

TEST_F(AbilitiesTest, ACopiedCharacterTakesTheEmptySeatAndIsCalledInAtOnceWithoutTheEffect) {
    Student* seatHolder = seat("generic", {2.f, 2.f});
    ASSERT_NE(seatHolder, nullptr);
    seatHolder->copy("umehara");
    EXPECT_EQ(seatHolder->getName(), "umehara");
    EXPECT_EQ(seatHolder->getHP(), 100);
    EXPECT_FALSE(hpBarShown(seatHolder));
    EXPECT_FALSE(seatHolder->getAstralSprite()->isVisible()) << "until called in";
    EXPECT_EQ(seatHolder->getAstralSprite()->getSpriteFrame(), frame("Students/umehara/0_0_0_0.png"));

    std::vector<Student*> ready;
    // Without the effect the callback runs before showAstralBody returns, so it can be checked
    // with no step in between. Comparing the whole vector also proves that it ran once and was
    // given this very student.
    seatHolder->showAstralBody([&](Student* student) { ready.push_back(student); }, false);
    EXPECT_EQ(ready, std::vector<Student*>{seatHolder});
    EXPECT_TRUE(seatHolder->getAstralSprite()->isVisible());
    EXPECT_TRUE(hpBarShown(seatHolder));
    ASSERT_NE(seatHolder->getAuraSprite(), nullptr);
}

TEST_F(AbilitiesTest, SellingEmptiesTheSeatAndStartsItsAura) {
    Student* student = seat("umehara", {2.f, 2.f}, 2);
    ASSERT_NE(student, nullptr);
    student->showStudentAura();
    // After the sale the front bar and the aura are null, not merely hidden, so pointers to them
    // taken before it must not be used afterwards. The astral body stays and now shows the aura of
    // an empty seat at opacity 100.
    student->sell();
    EXPECT_EQ(student->getName(), "generic");
    EXPECT_EQ(student->getLevel(), 0);
    EXPECT_EQ(student->getHP(), 0);
    EXPECT_EQ(student->getHPBarFront(), nullptr);
    EXPECT_EQ(student->getAuraSprite(), nullptr);
    EXPECT_FALSE(log_.contains("ulti has finished")) << "no ultimate was running";
    engine::Sprite* astral = student->getAstralSprite();
    EXPECT_TRUE(astral->isVisible());
    EXPECT_EQ(astral->getOpacity(), 100);
    // The running animation sets its first frame only when it is stepped, so one step is needed
    // before the frame is read.
    step();
    EXPECT_EQ(astral->getSpriteFrame(), frame("Others/auras/generic_0.png"));
}

TEST_F(AbilitiesTest, CallingInWithTheEffectIsReadyWhenTheEffectEnds) {
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    // A seated student already shows its astral body and bar, so both are hidden by hand;
    // otherwise their appearance at the end would prove nothing.
    student->getAstralSprite()->setVisible(false);
    student->setHPVisible(false);
    int ready = 0;
    student->showAstralBody([&](Student*) { ++ready; }, true);
    EXPECT_EQ(showing("Others/effects/shujinkou_aura_000.png"), 1);
    EXPECT_FALSE(student->getAstralSprite()->isVisible());
    // Three rounds of ten frames at 0.07 s.
    EXPECT_EQ(stepUntil([&] { return ready > 0; }), 126);
    // Further steps make sure that the callback does not fire again once the effect is over.
    step(10);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(student->getAstralSprite()->isVisible());
    EXPECT_TRUE(hpBarShown(student));
    EXPECT_NE(student->getAuraSprite(), nullptr);
}

class Bystander : public AbilitiesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Bystander, IsNeverCalledInNorSentAway) {
    Student* student = seat(GetParam(), {0.f, 0.f});
    ASSERT_NE(student, nullptr);
    student->getAstralSprite()->setVisible(false);
    bool called = false;
    for (bool withEffect : {false, true}) {
        student->showAstralBody([&](Student*) { called = true; }, withEffect);
    }
    student->hideAstralBody();
    student->showStudentAura();
    // The effect takes 126 frames where it is played, so 200 are enough for a delayed callback to
    // have arrived if one had been scheduled.
    step(200);
    EXPECT_FALSE(called);
    EXPECT_FALSE(student->getAstralSprite()->isVisible());
    EXPECT_EQ(student->getAuraSprite(), nullptr);
    EXPECT_EQ(showing("Others/effects/shujinkou_aura_000.png"), 0);
}

INSTANTIATE_TEST_SUITE_P(Seats, Bystander, ::testing::Values("generic", "nakamura"));

TEST_F(AbilitiesTest, SendingTheAstralBodyAwayFadesItOutOverASecondAndTheSeatedBodyIn) {
    Student* student = seat("umehara", {2.f, 2.f});
    ASSERT_NE(student, nullptr);
    student->showStudentAura();
    // The seated body starts transparent so that its fade in can be seen; at 255 from the start
    // the last check would hold without any fade.
    student->getPhysicalSprite()->setOpacity(0);
    student->hideAstralBody();
    // Half of the one second fade leaves the opacity near 127. The window of 100 to 155 allows for
    // rounding and for a step more or less.
    step(30);
    EXPECT_GT(student->getAstralSprite()->getOpacity(), 100);
    EXPECT_LT(student->getAstralSprite()->getOpacity(), 155);
    step(30);
    EXPECT_EQ(student->getAstralSprite()->getOpacity(), 0);
    EXPECT_EQ(student->getAuraSprite()->getOpacity(), 0);
    EXPECT_EQ(student->getHPBarFront()->getOpacity(), 0);
    EXPECT_EQ(student->getPhysicalSprite()->getOpacity(), 255);
}

TEST_F(AbilitiesTest, TheStudentAuraIsBuiltOnceAndEachFlickersAtItsOwnPace) {
    Student* first = seat("umehara", {2.f, 2.f});
    Student* second = seat("tennis", {3.f, 2.f});
    ASSERT_NE(second, nullptr);
    first->showStudentAura();
    second->showStudentAura();
    EXPECT_EQ(log_.count("Animation effect 'student_aura' created (8 frames)."), 1);
    // All student auras are built from this one cached animation. A random pace therefore has to
    // go on a copy, since changing the delay here would alter every aura made later.
    const engine::Animation* shared = engine::AnimationCache::getInstance()->getAnimation("student_aura");
    ASSERT_NE(shared, nullptr);
    EXPECT_FLOAT_EQ(shared->getDelayPerUnit(), 0.08f) << "an aura's own pace leaves the shared one as built";
    for (Student* student : {first, second}) {
        engine::Sprite* aura = student->getAuraSprite();
        ASSERT_NE(aura, nullptr);
        EXPECT_EQ(aura->getParent(), student);
        EXPECT_EQ(aura->getLocalZOrder(), student->getAstralSprite()->getLocalZOrder() - 1);
        EXPECT_EQ(aura->getOpacity(), 100);
        EXPECT_EQ(aura->getPosition(), engine::Vec2(0.f, 6.f));
        EXPECT_EQ(aura->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
    // 0.08 to 0.1 s a frame: still the first frame at 4 frames of 1/60 s, the second by 6.
    step(4);
    EXPECT_EQ(first->getAuraSprite()->getSpriteFrame(), frame("Others/auras/active_0.png"));
    step(2);
    EXPECT_EQ(first->getAuraSprite()->getSpriteFrame(), frame("Others/auras/active_1.png"));
    EXPECT_EQ(second->getAuraSprite()->getSpriteFrame(), frame("Others/auras/active_1.png"));

    // The reference keeps the replaced sprite alive. Without it the sprite could be freed on
    // removal, and both the comparison and getParent() would work on a dead pointer.
    const engine::RefPtr<engine::Sprite> old = first->getAuraSprite();
    first->showStudentAura();
    EXPECT_NE(first->getAuraSprite(), old);
    EXPECT_EQ(old->getParent(), nullptr) << "replaced, not stacked";
}

TEST_F(AbilitiesTest, NakamuraSitsAnimatedUnderTag2000UntilTheAuraIsHidden) {
    Student* nakamura = seat("nakamura", {0.f, 0.f});
    ASSERT_NE(nakamura, nullptr);
    // Showing the aura twice in a row must neither build the animation again nor stack a second
    // action under the tag, so the counts below stay at one.
    nakamura->showAstralAura();
    nakamura->showAstralAura();
    EXPECT_EQ(log_.count("Nakamura's physical animation created with 6 frames."), 1);
    engine::Sprite* body = nakamura->getPhysicalSprite();
    EXPECT_EQ(body->getNumberOfRunningActionsByTag(2000), 1u);
    step(13);
    EXPECT_EQ(body->getSpriteFrame(), frame("Students/nakamura/real_2.png")) << "0.2 s a frame, from 1";
    engine::Sprite* astral = nakamura->getAstralSprite();
    EXPECT_TRUE(astral->isVisible());
    EXPECT_EQ(astral->getOpacity(), 100);
    EXPECT_EQ(astral->getSpriteFrame(), frame("Others/auras/generic_0.png"));

    // The seated body stops and returns to its still picture at once, while the astral body fades
    // out over the next 60 frames.
    nakamura->hideAstralAura();
    EXPECT_EQ(body->getNumberOfRunningActionsByTag(2000), 0u);
    EXPECT_EQ(body->getSpriteFrame(), frame("Students/nakamura/real.png"));
    step(60);
    EXPECT_EQ(astral->getOpacity(), 0);

    nakamura->showAstralAura();
    EXPECT_EQ(body->getNumberOfRunningActionsByTag(2000), 1u) << "the kept animation starts again";
}

TEST_F(AbilitiesTest, AnEmptySeatsAuraShowsEachFrameForTwoToFourTenthsOfASecond) {
    Student* empty = seat("generic", {1.f, 1.f});
    ASSERT_NE(empty, nullptr);
    empty->getAstralSprite()->setVisible(false);
    empty->showAstralAura();
    EXPECT_TRUE(empty->getAstralSprite()->isVisible());
    int changedAt = stepUntil(
        [&] { return empty->getAstralSprite()->getSpriteFrame() == frame("Others/auras/generic_1.png"); });
    // At 60 frames a second, 0.2 to 0.4 s are 12 to 24 frames, with one more allowed for float
    // rounding.
    EXPECT_GE(changedAt, 12);
    EXPECT_LE(changedAt, 25);
    EXPECT_EQ(empty->getPhysicalSprite()->getNumberOfRunningActionsByTag(2000), 0u) << "only nakamura's";
}

TEST_F(AbilitiesTest, StandingDownEndsTheUltimateAndHidesEverythingButTheSeats) {
    Student* umehara = seat("umehara", {2.f, 2.f});
    Student* empty = seat("generic", {1.f, 1.f});
    ASSERT_NE(empty, nullptr);
    umehara->showStudentAura();
    umehara->useUltimate();
    // The ultimate is advanced by one frame and its bar is checked to exist, so that the null
    // after standing down means it was removed rather than never made.
    umehara->updateUltimate(kFrame);
    ASSERT_NE(umehara->getUltimateBarFront(), nullptr);
    empty->showAstralAura();

    // The aura, the bars and the ultimate are gone as soon as this returns. The astral bodies,
    // that of the empty seat included, only fade and need the 60 frames below.
    for (Student* student : Student::students) student->setStageFinished();
    EXPECT_TRUE(umehara->isStageFinished());
    EXPECT_FALSE(umehara->isUltimateActive());
    EXPECT_TRUE(log_.has("umehara ulti has finished."));
    EXPECT_EQ(umehara->getUltimateBarFront(), nullptr);
    EXPECT_EQ(umehara->getSkillAuraSprite(), nullptr);
    EXPECT_FALSE(umehara->getAuraSprite()->isVisible());
    EXPECT_FALSE(hpBarShown(umehara));
    step(60);
    EXPECT_EQ(umehara->getAstralSprite()->getOpacity(), 0);
    EXPECT_EQ(empty->getAstralSprite()->getOpacity(), 0);
}

}  // namespace
}  // namespace velmora_test
