// The students' skills in the final stage, run through the frame loop: how long each lasts and what it
// says and sounds, what the timed skills strike on their ticks, the throws the tennis and miriota skills
// turn into, the whirl, and the protagonist's volley and strike.

#include <string>
#include <vector>

#include "battle/bouncing_tama.h"
#include "battle/gravity_vortex.h"
#include "battle/tama.h"
#include "services/engine/render/draw_node.h"
#include "support/case_name.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Starts a student's skill and reads its effects from the HP that foes lose, the sprites on the
// fight layer, the recorded sounds and the log. The student stands at kHome and foes are set at
// chosen distances, switched off so that they do not strike back. Time advances by frames of a
// sixtieth of a second, and many checks sit just before and just after the moment something is
// due. Thrown balls, projectiles and whirls are found through the static lists of their own
// classes.
constexpr float kHome = 400.f;
// Gives round results for the factors checked below: 20 at half, 160 at four times and 400 at ten
// times the attack.
constexpr int kDamage = 40;

FinalStageKind student(const std::string& name, int attackType) {
    FinalStageKind kind = unitKind(name);
    kind.hp = "1000";
    kind.attackType = attackType;
    kind.damage = kDamage;
    kind.projectile = name + "_0.png";
    return kind;
}

class UnitSkillsTest : public FinalUnitsTest {
  protected:
    // The foe's 100000 HP keeps it standing through the strikes, so the HP it has lost is the full
    // sum of the hits. The kinds must all be in this one launch, since the tests place units by
    // name.
    void SetUp() override {
        FinalUnitsTest::SetUp();
        FinalStageKind foe = unitKind("mannequin");
        foe.hp = "100000";
        launch({student("shujinkou", 1), student("umehara", 1), student("tennis", 3), student("yanki", 1),
                student("cute", 1), student("miriota", 3), student("tsundere", 2), student("suibu", 1),
                student("hara", 4), foe});
    }

    // A foe that stands still and never strikes back, `ahead` in front of the student (negative behind).
    FinalStageUnit* foeAt(float ahead) {
        // An ally faces lower x, so in front is subtracted: 80 ahead is 320, and -80, behind, is
        // 480.
        FinalStageUnit* foe = enemy("mannequin", kHome - ahead);
        foe->setActive(false);
        return foe;
    }
    static int taken(const FinalStageUnit* unit) { return unit->getMaxHP() - unit->getCurrentHP(); }

    // Finds the bar by its z order, 14, which keeps it apart from the HP bar's nodes at 10 to 12.
    // Returns null once the skill is over, and the tests use that as the sign that the bar has
    // gone.
    static engine::DrawNode* skillBar(FinalStageUnit* unit) {
        for (engine::Node* child : unit->getChildren()) {
            if (child->getLocalZOrder() == 14) return dynamic_cast<engine::DrawNode*>(child);
        }
        return nullptr;
    }
};

// --- how long, what is said and heard ---

struct SkillCase {
    const char* name;
    const char* log;
    const char* sound;  // "" for none
    double seconds;
};

// The protagonist and hara are not listed, because their skills do not stay active for a span of
// time; they have tests of their own.
const SkillCase kSkillCases[] = {
    {"umehara", "Umehara Skill", "skill_umehara.mp3", 10.0},
    {"tennis", "Tennis Skill", "skill_activate.mp3", 10.0},
    {"yanki", "Yanki Skill", "skill_yanki.mp3", 1.0},
    {"cute", "Cute Skill", "skill_cute.mp3", 10.0},
    {"miriota", "Miriota Ultimate", "skill_activate.mp3", 10.0},
    {"tsundere", "Tsundere Skill", "skill_tsundere.mp3", 5.0},
    {"suibu", "Suibu Ultimate", "skill_suibu.mp3", 5.0},
};

class SkillTest : public UnitSkillsTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillTest, SaysItselfLastsItsTimeAndShowsItsBarMeanwhile) {
    const SkillCase& c = GetParam();
    FinalStageUnit* unit = ally(c.name, kHome);
    unit->useSkill();
    EXPECT_TRUE(app->loggedInOrder({std::string("Using ultimate from ") + c.name,
                                    std::string("Playing ulti sound with name: ") + c.sound, c.log}));
    // The whole list is compared, so a second sound at the start would fail too.
    EXPECT_EQ(heardNames(), std::vector<std::string>{c.sound});
    EXPECT_TRUE(unit->isSkillActive());
    const std::string finished = std::string(c.name) + " skill has finished.";

    runSeconds(c.seconds / 2.0);
    engine::DrawNode* bar = skillBar(unit);
    ASSERT_NE(bar, nullptr);
    // Half of the full 35. A skill of one second loses 35 / 60, about 0.58, per frame, so the
    // tolerance of 0.7 allows for one frame either way.
    EXPECT_NEAR(velmora_testing::drawnLineLength(bar), 17.5f, 0.7f) << "half the time is left";
    EXPECT_EQ(velmora_testing::drawnColour(bar).b, 0.f) << "yellow";

    // Stops 0.05 s before the end, and the next run goes 0.05 s past it, so the finish is pinned
    // to within three frames on each side.
    runSeconds(c.seconds / 2.0 - 0.05);
    EXPECT_TRUE(unit->isSkillActive());
    EXPECT_FALSE(logged(finished));
    runSeconds(0.1);
    EXPECT_FALSE(unit->isSkillActive());
    EXPECT_TRUE(logged(finished));
    EXPECT_EQ(skillBar(unit), nullptr);
    for (engine::Node* child : unit->getChildren())
        EXPECT_NE(child->getLocalZOrder(), -1) << "the aura went too";
}

INSTANTIATE_TEST_SUITE_P(Students, SkillTest, ::testing::ValuesIn(kSkillCases), caseName<SkillCase>);

TEST_F(UnitSkillsTest, DuringASkillTheUnitTakesNoDamageAndAStoppedSkillEndsAtOnce) {
    FinalStageUnit* unit = ally("umehara", kHome);
    // Defeated on purpose, so that useSkill has someone to raise and the 1 HP left makes any
    // damage that gets through show.
    unit->setHpPercent(0.f);
    unit->useSkill();
    EXPECT_EQ(unit->getCurrentHP(), 1) << "a skill raises a defeated student";
    EXPECT_EQ(unit->getState(), FinalStageUnit::Standing);
    unit->addDamage(500);
    EXPECT_EQ(unit->getCurrentHP(), 1);
    run(2);
    // The checks follow without a frame in between: stopping must log the end, remove the bar and
    // lift the guard against damage within the call.
    unit->stopSkill();
    EXPECT_FALSE(unit->isSkillActive());
    EXPECT_TRUE(logged("umehara skill has finished."));
    EXPECT_EQ(skillBar(unit), nullptr);
    unit->addDamage(1);
    EXPECT_EQ(unit->getCurrentHP(), 0);
}

// The skill still starts and plays its sound; with nothing to keep it going, the first update ends
// it.
TEST_F(UnitSkillsTest, AStudentWithoutASkillOfItsOwnIsDoneAtTheNextFrame) {
    FinalStageUnit* unit = ally("hara", kHome);
    unit->useSkill();
    EXPECT_TRUE(logged("Playing ulti sound with name: skill_hara.mp3"));
    run(1);
    EXPECT_FALSE(unit->isSkillActive());
    EXPECT_TRUE(logged("hara skill has finished."));
}

// --- what the timed skills strike ---

struct TickCase {
    const char* name;
    const char* onomatopoeia;
    // Share of the attack that one tick deals, before the random extra.
    float factor;
    // Struck on the first ticks: foes 80 in front, 80 behind, 150 in front.
    std::vector<bool> struck;
};

const TickCase kTickCases[] = {
    {"umehara", "student_umehara_attack.png", 0.5f, {true, true, false}},
    {"cute", "student_cute_attack.png", 0.5f, {true, true, false}},
    {"tsundere", "student_tsundere_attack.png", 0.5f, {true, true, false}},
};

class TickTest : public UnitSkillsTest, public ::testing::WithParamInterface<TickCase> {};

// Ticks come every 15 frames: nothing by frame 14, the first at 15, and the fourth at 60. The foes
// at 80 on both sides and at 150 show that the reach covers both directions and ends somewhere
// between those distances.
TEST_P(TickTest, StrikesEveryFoeInReachEveryQuarterSecond) {
    const TickCase& c = GetParam();
    FinalStageUnit* unit = ally(c.name, kHome);
    const std::vector<FinalStageUnit*> foes = {foeAt(80.f), foeAt(-80.f), foeAt(150.f)};
    unit->useSkill();
    run(14);
    for (FinalStageUnit* foe : foes) EXPECT_EQ(taken(foe), 0) << "before the first tick";
    run(1);
    // Two foes are struck on this tick but one picture appears, so it belongs to the tick and not
    // to each hit.
    EXPECT_EQ(spritesShowing(fight_, "Onomatopoeia/" + std::string(c.onomatopoeia)).size(), 1u);
    run(45);  // four ticks in all
    const int hit = static_cast<int>(kDamage * c.factor);
    for (size_t i = 0; i < foes.size(); ++i) {
        SCOPED_TRACE(i);
        if (c.struck[i]) {
            // Four hits of 20, each with an extra of up to 1, or half as much again.
            EXPECT_GE(taken(foes[i]), 4 * hit);
            // With hits of 20 the bounds are 80 and 4 * 21 * 3 / 2 = 126, the latter if all four
            // had the full extra and the half as much again.
            EXPECT_LE(taken(foes[i]), 4 * (hit + 1) * 3 / 2);
        } else {
            EXPECT_EQ(taken(foes[i]), 0);
        }
    }
    EXPECT_EQ(taken(unit), 0);
}

INSTANTIATE_TEST_SUITE_P(Students, TickTest, ::testing::ValuesIn(kTickCases), caseName<TickCase>);

TEST_F(UnitSkillsTest, SuibusRingGrowsFromFiftyToThreeHundredPoints) {
    FinalStageUnit* unit = ally("suibu", kHome);
    FinalStageUnit* near = foeAt(-40.f);
    // The ring gains 50 points a second and reaches this foe's 200 after 3 s. At 2.8 s it is still
    // outside, and at 3.3 s, with 215 points, inside.
    FinalStageUnit* far = foeAt(200.f);
    unit->useSkill();
    runSeconds(2.8);  // the ring has 50 + 250 x 2.8 / 5 = 190 points
    EXPECT_GT(taken(near), 0);
    EXPECT_FALSE(spritesShowing(fight_, "Onomatopoeia/student_suibu_attack.png").empty());
    EXPECT_EQ(taken(far), 0);
    runSeconds(0.5);
    EXPECT_GE(taken(far), 160) << "a hit of four times the attack";
}

// --- the throws and the whirl ---

TEST_F(UnitSkillsTest, TennisThrowsBouncingBallsThatStrikeTheEnemies) {
    FinalStageUnit* unit = ally("tennis", kHome);
    FinalStageUnit* foe = foeAt(60.f);
    unit->useSkill();
    // 19 frames is just past 0.3 s, enough for one throw and too early for a second.
    run(19);
    ASSERT_EQ(BouncingTama::BouncingTamas.size(), 1u);
    // The balls take the place of the ordinary projectiles, so that list must stay empty.
    EXPECT_TRUE(Tama::tamas.empty());
    EXPECT_EQ(BouncingTama::BouncingTamas.front()->getParent(), fight_);
    run(3);
    EXPECT_GT(taken(foe), 0);
}

TEST_F(UnitSkillsTest, MiriotaThrowsSkillProjectilesFiveTimesASecond) {
    FinalStageUnit* unit = ally("miriota", kHome);
    FinalStageUnit* foe = foeAt(60.f);
    unit->useSkill();
    run(19);
    ASSERT_EQ(Tama::tamas.size(), 1u);
    EXPECT_TRUE(
        velmora_testing::showsFrame(Tama::tamas.front().get(), "Others/effects/miriota_skill_000.png"));
    // The first throw at 0.3 s, then one as soon as each animation ends (0.3 s, longer than 0.2 s).
    runSeconds(2.0);
    // Throws leave at 0.3 s, 0.6 s and so on to 2.1 s, seven within the roughly 2.3 s run, and the
    // last has about 0.2 s to cover the 60 points.
    EXPECT_GE(taken(foe), 7 * kDamage);
}

TEST_F(UnitSkillsTest, YankiLeavesAWhirlWhereHeStandsThatStrikesEveryEnemy) {
    FinalStageUnit* unit = ally("yanki", kHome);
    FinalStageUnit* foe = foeAt(60.f);
    FinalStageUnit* friendUnit = ally("umehara", kHome - 50.f);
    // The ally stands beside the foe, inside the whirl, to show that the whirl spares its own
    // side. It is switched off so that the foe's loss cannot come from it.
    friendUnit->setActive(false);
    foe->setVisible(false);  // the whirl asks nothing of what it strikes
    unit->useSkill();
    // The whirl exists before a frame has run, so useSkill itself creates it.
    ASSERT_EQ(GravityVortex::GravityVortices.size(), 1u);
    GravityVortex* whirl = GravityVortex::GravityVortices.front().get();
    EXPECT_EQ(whirl->getPosition(), unit->getPosition());
    EXPECT_EQ(whirl->getParent(), fight_);
    run(2);
    EXPECT_GT(taken(foe), 0);
    EXPECT_EQ(taken(friendUnit), 0);
}

// --- the protagonist ---

TEST_F(UnitSkillsTest, TheProtagonistSetsOffAVolleyAndStrikesEveryEnemyAfterASecond) {
    FinalStageUnit* unit = ally("shujinkou", kHome);
    // The distances run from 50 to 390 and lie on both sides, since this strike has no reach limit
    // to respect.
    const std::vector<FinalStageUnit*> foes = {foeAt(50.f), foeAt(-300.f), foeAt(390.f)};
    unit->useSkill();
    EXPECT_TRUE(logged("Shujinkou Skill"));
    EXPECT_FALSE(logged("Playing ulti sound with name: "));
    EXPECT_FALSE(unit->isSkillActive()) << "the skill is over at once; what it set off goes on";
    // Keeps him from hitting the nearest foe with his ordinary attack, which would spoil the exact
    // totals below. What the skill set off must go on although he is switched off.
    unit->setActive(false);
    run(1);
    EXPECT_EQ(spritesShowing(fight_, "Others/effects/explosion_000.png").size(), 1u) << "the first at once";
    runSeconds(1.1);
    std::vector<std::string> explosions;
    for (const std::string& sound : heardNames()) {
        if (sound == "explosion.mp3") explosions.push_back(sound);
    }
    EXPECT_FALSE(explosions.empty()) << "the odd ones are heard";
    // The explosions do no damage themselves; the foes are still whole about 1.1 s after the skill
    // was used.
    for (FinalStageUnit* foe : foes) EXPECT_EQ(taken(foe), 0);
    // A stagger of the protagonist does not cut the strike short.
    unit->staggerUnit();
    runSeconds(0.1);
    // An exact 400 for each foe: unlike the ticks, this strike carries no random extra.
    for (FinalStageUnit* foe : foes) EXPECT_EQ(taken(foe), 10 * kDamage);
}

}  // namespace
}  // namespace velmora_test
