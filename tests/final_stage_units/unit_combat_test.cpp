// A unit's fight through the frame loop: whom it takes as its target or heals, how each attack type
// lands, a raised shield turning an attack back, the cooldown, walking, and one attack's numbers.

#include <algorithm>
#include <string>
#include <vector>

#include "battle/tama.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/scene/label.h"
#include "support/case_name.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// The place of the searcher or attacker in many tests. Allies face lower x and enemies higher x,
// so 50 ahead of an ally is 350.
constexpr float kHome = 400.f;

// With 1000 HP a unit outlasts the hits of 5 it takes here, and shares are easy to read: 0.5 is
// 500 HP.
FinalStageKind fighterOfType(const std::string& name, int attackType) {
    FinalStageKind kind = unitKind(name);
    kind.hp = "1000";
    kind.attackType = attackType;
    kind.sound = "attack_tennis.mp3";
    kind.projectile = "tennis_0.png";
    return kind;
}

class UnitCombatTest : public FinalUnitsTest {
  protected:
    void SetUp() override {
        FinalUnitsTest::SetUp();
        FinalStageKind walker = unitKind("mannequin");
        walker.canMove = true;
        walker.speed = 3.f;
        FinalStageKind healer = unitKind("nakamura");
        healer.attackType = 4;
        healer.damage = 100;
        healer.range = 0.f;
        FinalStageKind monster = unitKind("monster");
        // The kinds must be complete by now, as launch() writes them to the units file. Attack
        // type 1 strikes the nearest foe, 2 strikes all round, 3 throws and 4 heals.
        launch({fighterOfType("fighter", 1), fighterOfType("tsundere", 2), fighterOfType("tennis", 3), walker,
                healer, monster, fighterOfType("plain", 1)});
    }

    // The amounts one attack of `damage` can take: with no extra below 10, the plain or the critical one.
    static bool oneHitOf(int taken, int damage) {
        // The critical amount is cut to a whole number: for 5 it is 7.5, so 7. Two hits would take
        // at least 10 and fail the check.
        return taken == damage || taken == static_cast<int>(static_cast<float>(damage) * 1.5f);
    }

    // The onomatopoeia pictures in the fight, by where they show.
    std::vector<engine::Vec2> onomatopoeiaPlaces(const std::string& picture) const {
        std::vector<engine::Vec2> places;
        for (engine::Sprite* sprite : spritesShowing(fight_, "Onomatopoeia/" + picture)) {
            places.push_back(sprite->getPosition());
        }
        return places;
    }
};

// --- targets ---

enum class Standing { Up, Hidden, Down };

// The test multiplies `ahead` by the searcher's facing, so one row serves both sides: 30 ahead is
// x 370 for an ally at 400 and 430 for an enemy.
struct Foe {
    float ahead;  // how far in front of the searcher (negative behind)
    Standing standing = Standing::Up;
};

struct TargetCase {
    const char* name;
    std::vector<Foe> foes;
    int target;  // index of the foe taken, -1 for none
    std::vector<int> inFront;
    std::vector<int> bothSides;
};

// The reach is 100 throughout, from the kind's range for findNewTarget() and as an argument for
// findTargetsInRange(). The edge itself counts, so 100 is in and 100.5 is out, while a foe at
// distance 0 is not in front.
const TargetCase kTargetCases[] = {
    {"AFoeExactlyAtTheReachIsATarget", {{100.f}}, 0, {0}, {0}},
    {"AFoeJustBeyondTheReachIsNot", {{100.5f}}, -1, {}, {}},
    {"AFoeAtTheSameXIsOnlyOnBothSides", {{0.f}}, -1, {}, {0}},
    {"TheNearestInFrontIsTaken", {{80.f}, {30.f}, {60.f}}, 1, {0, 1, 2}, {0, 1, 2}},
    {"AFoeBehindIsOnlyOnBothSides", {{-50.f}, {70.f}}, 1, {1}, {0, 1}},
    {"AFoeBehindBeyondTheReachIsOnNeither", {{-150.f}}, -1, {}, {}},
    {"HiddenAndDefeatedFoesAreLeftOut",
     {{20.f, Standing::Hidden}, {40.f, Standing::Down}, {60.f}},
     2,
     {2},
     {2}},
};

class TargetTest : public UnitCombatTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, IsTheFoeItShouldBeOnEitherSide) {
    const TargetCase& c = GetParam();
    for (UnitType type : {UnitType::Ally, UnitType::Enemy}) {
        SCOPED_TRACE(type == UnitType::Ally ? "an ally looking left" : "an enemy looking right");
        const UnitType other = type == UnitType::Ally ? UnitType::Enemy : UnitType::Ally;
        const float forward = type == UnitType::Ally ? -1.f : 1.f;
        FinalStageUnit* searcher = place("fighter", type, kHome, kHome, 1);
        // A unit of its own side right in front is never a target.
        place("fighter", type, kHome + forward * 10.f, kHome, 1);
        std::vector<FinalStageUnit*> foes;
        for (const Foe& foe : c.foes) {
            FinalStageUnit* unit = place("fighter", other, kHome + forward * foe.ahead, kHome, 1);
            if (foe.standing == Standing::Hidden) unit->setVisible(false);
            if (foe.standing == Standing::Down) unit->setHpPercent(0.f);
            foes.push_back(unit);
        }
        // A unit that is not among the foes gets the index foes.size(), which no row expects, so
        // wrongly finding one of the searcher's own side fails the comparison.
        const auto indices = [&foes](const std::vector<FinalStageUnit*>& units) {
            std::vector<int> found;
            for (FinalStageUnit* unit : units) {
                found.push_back(static_cast<int>(std::find(foes.begin(), foes.end(), unit) - foes.begin()));
            }
            std::sort(found.begin(), found.end());
            return found;
        };
        EXPECT_EQ(searcher->findNewTarget(), c.target < 0 ? nullptr : foes[c.target]);
        EXPECT_EQ(indices(searcher->findTargetsInRange(100.f, false)), c.inFront);
        EXPECT_EQ(indices(searcher->findTargetsInRange(100.f, true)), c.bothSides);
        // The lists are static and outlast the pass: without this the allies at 400 and 390 would
        // be extra foes for the enemy searcher of the second pass.
        FinalStageUnit::clearLists();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetTest, ::testing::ValuesIn(kTargetCases), caseName<TargetCase>);

// Allies advance towards lower x, so the one at 200 is ahead of the one at 500; for enemies 300
// comes before 100. Each pair is asked both ways, so a comparison that ignores the side fails.
TEST_F(UnitCombatTest, TheOrderOfDistanceRunsFromTheFrontOfEachSide) {
    FinalStageUnit* near = ally("fighter", 200.f);
    FinalStageUnit* far = ally("fighter", 500.f);
    EXPECT_TRUE(FinalStageUnit::compareDistance(near, far));
    EXPECT_FALSE(FinalStageUnit::compareDistance(far, near));
    FinalStageUnit* front = enemy("fighter", 300.f);
    FinalStageUnit* back = enemy("fighter", 100.f);
    EXPECT_TRUE(FinalStageUnit::compareDistance(front, back));
    EXPECT_FALSE(FinalStageUnit::compareDistance(back, front));
}

struct HealCase {
    const char* name;
    // The HP shares of the healer's side in list order; the healer is the first.
    std::vector<float> shares;
    int healed;  // -1 for nobody
};

// The lowest share above zero wins, and a later unit is preferred only if its share is strictly
// lower. With 1, 0 and 0.9 the defeated unit is passed over and index 2 is healed.
const HealCase kHealCases[] = {
    {"TheMostHurtIsHealed", {1.f, 0.4f, 0.6f}, 1},   {"WhereverItStandsInTheList", {1.f, 0.6f, 0.4f}, 2},
    {"NobodyHurtNobodyHealed", {1.f, 1.f, 1.f}, -1}, {"OnATieTheFirstInTheList", {1.f, 0.5f, 0.5f}, 1},
    {"TheHealerMayHealItself", {0.3f, 0.5f}, 0},     {"TheDefeatedAreNotHealed", {1.f, 0.f, 0.9f}, 2},
};

class HealTargetTest : public UnitCombatTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealTargetTest, IsTheOneItShouldBe) {
    const HealCase& c = GetParam();
    std::vector<FinalStageUnit*> side;
    // Units join the list in row order, so an index into `shares` is also the place in the list,
    // on which the tie rule depends.
    for (size_t i = 0; i < c.shares.size(); ++i) {
        FinalStageUnit* unit = ally(i == 0 ? "nakamura" : "fighter", kHome + 20.f * static_cast<float>(i));
        unit->setHpPercent(c.shares[i]);
        side.push_back(unit);
    }
    // A hurt foe is never the healer's concern.
    enemy("fighter", 100.f)->setHpPercent(0.1f);
    EXPECT_EQ(side[0]->findNewHealTarget(), c.healed < 0 ? nullptr : side[c.healed]);
}

INSTANTIATE_TEST_SUITE_P(Cases, HealTargetTest, ::testing::ValuesIn(kHealCases), caseName<HealCase>);

TEST_F(UnitCombatTest, AHealAfterItsAnimationShowsItsAmountOnTheHealed) {
    FinalStageUnit* healer = ally("nakamura", kHome);
    FinalStageUnit* hurt = ally("fighter", 450.f);
    hurt->setHpPercent(0.5f);
    // One frame is enough to choose the target and start the animation. The 21 frames in all make
    // 0.35 s, just past its end.
    run(1);
    EXPECT_EQ(healer->getState(), FinalStageUnit::Attacking);
    EXPECT_EQ(hurt->getCurrentHP(), 500) << "the heal comes after the animation";
    run(20);
    // The largest plain heal is 119, and half as much again is 178.5, cut to 178. An amount from
    // 120 to 149 fits neither case.
    const int healed = hurt->getCurrentHP() - 500;
    // 100 and an extra below 20, or all of it half as much again.
    EXPECT_TRUE((healed >= 100 && healed < 120) || (healed >= 150 && healed <= 178)) << healed;
    EXPECT_NE(velmora_testing::findShownText(fight_, std::to_string(healed)), nullptr);
    EXPECT_EQ(onomatopoeiaPlaces("student_shujinkou_attack.png"),
              std::vector<engine::Vec2>{engine::Vec2(kHome, kLineY + 30.f)})
        << "a unit no student table names shows the first onomatopoeia, at the healer";
    EXPECT_EQ(healer->getState(), FinalStageUnit::Standing);
}

// --- attacks ---

struct AttackCase {
    const char* name;
    const char* kind;
    std::vector<bool> struck;  // the foes at 50 ahead, 70 ahead and 50 behind
    bool onomatopoeiaAtTarget;
};

const AttackCase kAttackCases[] = {
    {"AStrikeHitsTheNearestFoeInFront", "fighter", {true, false, false}, true},
    {"AStrikeAroundHitsEveryFoeInReachOnBothSides", "tsundere", {true, true, true}, false},
    {"AThrowHitsTheTargetWhenItArrives", "tennis", {true, false, false}, false},
};

class AttackTest : public UnitCombatTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTest, StrikesTheFoesItShould) {
    const AttackCase& c = GetParam();
    FinalStageUnit* attacker = ally(c.kind, kHome);
    const std::vector<FinalStageUnit*> foes = {enemy("fighter", kHome - 50.f), enemy("fighter", kHome - 70.f),
                                               enemy("fighter", kHome + 50.f)};
    // Active foes would strike back from 50 and 70 away, adding their own sounds and onomatopoeia
    // to those checked below.
    for (FinalStageUnit* foe : foes) foe->setActive(false);
    run(19);
    EXPECT_EQ(attacker->getState(), FinalStageUnit::Standing) << "the strike follows the 0.3 s animation";
    // Ten more frames let the throw cross its 50 points, yet the total of 29 is about 0.48 s, too
    // early for a second strike to add damage.
    run(10);
    for (size_t i = 0; i < foes.size(); ++i) {
        SCOPED_TRACE(i);
        const int taken = foes[i]->getMaxHP() - foes[i]->getCurrentHP();
        if (c.struck[i]) {
            EXPECT_TRUE(oneHitOf(taken, 5)) << taken;
        } else {
            EXPECT_EQ(taken, 0);
        }
    }
    // The sound belongs to the attack, not to each foe struck: the strike around hits three and is
    // still heard once.
    EXPECT_EQ(heardNames(), std::vector<std::string>{"attack_tennis.mp3"});
    const engine::Vec2 shown = c.onomatopoeiaAtTarget ? foes[0]->getPosition() : attacker->getPosition();
    EXPECT_EQ(onomatopoeiaPlaces(std::string("student_") +
                                 (std::string(c.kind) == "fighter" ? "shujinkou" : c.kind) + "_attack.png"),
              std::vector<engine::Vec2>{shown + engine::Vec2(0.f, 30.f)});
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackTest, ::testing::ValuesIn(kAttackCases), caseName<AttackCase>);

TEST_F(UnitCombatTest, AThrowLandsOnlyOnATargetStillStandingAndShownWhenItArrives) {
    for (Standing standing : {Standing::Hidden, Standing::Down}) {
        SCOPED_TRACE(standing == Standing::Hidden ? "hidden" : "defeated");
        ally("tennis", kHome);
        FinalStageUnit* target = enemy("fighter", kHome - 90.f);
        // The throw has to be in the air before the target changes, or the unit would not be
        // chosen as a target at all and nothing would arrive.
        run(19);
        ASSERT_EQ(Tama::tamas.size(), 1u) << "thrown";
        if (standing == Standing::Hidden) {
            target->setVisible(false);
        } else {
            target->setHpPercent(0.f);
            target->setHpPercent(0.5f);
            target->setHpPercent(0.f);
        }
        // Read after the change of standing, so it is 0 for the defeated target and the full 1000
        // for the hidden one. Only what the arrival takes is compared.
        const int before = target->getCurrentHP();
        run(10);
        EXPECT_TRUE(Tama::tamas.empty()) << "the flight ended on arrival";
        EXPECT_EQ(target->getCurrentHP(), before);
        FinalStageUnit::clearLists();
    }
}

struct ShieldCase {
    const char* name;
    const char* attacker;
    bool attackerSurvives;
    int shieldLeft;  // or the lowest it may be
    bool exact;
};

const ShieldCase kShieldCases[] = {
    // Struck with its own maximum HP, the attacker goes down; the shield loses a point.
    {"AnAttackerMeetingAShieldStrikesItself", "fighter", false, 2, true},
    // The monster's blow is an ordinary hit, and the shield takes it whole.
    {"TheMonsterHitsThroughTheShieldRule", "monster", true, -4, false},
};

class ShieldTest : public UnitCombatTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ShieldTest, TurnsTheAttackAsItShould) {
    const ShieldCase& c = GetParam();
    FinalStageUnit* guarded = ally("fighter", kHome);
    guarded->useShield(3);
    // The guarded unit must not strike, so that any HP the attacker loses comes from its own
    // attack turned back.
    guarded->setActive(false);
    FinalStageUnit* attacker = enemy(c.attacker, kHome - 50.f);
    run(25);
    EXPECT_EQ(attacker->getCurrentHP() > 0, c.attackerSurvives);
    EXPECT_EQ(guarded->getCurrentHP(), guarded->getMaxHP());
    if (c.exact) {
        EXPECT_EQ(guarded->getShield(), c.shieldLeft);
    } else {
        // Starting from 3, a plain hit of 5 leaves -2 and a critical one of 7 leaves -4. The
        // shield may go below zero, and the HP stays full even then.
        EXPECT_GE(guarded->getShield(), c.shieldLeft);
        EXPECT_LT(guarded->getShield(), 0);
    }
    if (!c.attackerSurvives) {
        EXPECT_EQ(defeated_, std::vector<FinalStageUnit*>{attacker});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShieldTest, ::testing::ValuesIn(kShieldCases), caseName<ShieldCase>);

TEST_F(UnitCombatTest, AnAttackComesOncePerCooldownAndAnInactiveUnitWaits) {
    FinalStageUnit* attacker = ally("fighter", kHome);
    FinalStageUnit* target = enemy("fighter", kHome - 50.f);
    target->setActive(false);
    runSeconds(2.5);  // strikes at 0.3, 1.3 and 2.3 s
    // Three strikes take 5 or 7 each, so 15 to 21 in all. Two critical ones make only 14, so a
    // missing strike cannot pass.
    const int taken = target->getMaxHP() - target->getCurrentHP();
    EXPECT_GE(taken, 15);
    EXPECT_LE(taken, 21);

    attacker->setActive(false);
    const int before = target->getCurrentHP();
    // The next strike would be due at about 3.3 s, and this wait runs to 4.5 s, so unchanged HP
    // shows that the inactive unit held back.
    runSeconds(2.0);
    EXPECT_EQ(target->getCurrentHP(), before);
}

TEST_F(UnitCombatTest, AKindWithoutAnimationFramesKeepsItsPictureAndStillStrikes) {
    FinalStageUnit* plain = ally("plain", kHome);
    FinalStageUnit* target = enemy("fighter", kHome - 50.f);
    // `plain` is not in picturedKinds(), so the generated sheet has no frames to build an
    // animation from.
    EXPECT_FALSE(engine::AnimationCache::getInstance()->hasAnimation("allies_plain_0_attack"));
    EXPECT_EQ(plain->getSpriteFrame(), nullptr);
    // Three frames are far fewer than a 0.3 s animation needs: with none to play, the strike does
    // not wait.
    run(3);
    EXPECT_TRUE(oneHitOf(target->getMaxHP() - target->getCurrentHP(), 5));
    EXPECT_EQ(plain->getSpriteFrame(), nullptr);
}

// --- walking ---

struct WalkCase {
    const char* name;
    UnitType type;
    const char* kind;
    float from;
    float to;
    int frames;
    float expectedX;
    int expectedState;
};

// The mannequin goes 3 points a frame, so 20 frames are 60 points: 400 to 340 for the ally, 100 to
// 160 for the enemy.
const WalkCase kWalkCases[] = {
    {"AnAllyWalksLeft", UnitType::Ally, "mannequin", 400.f, 300.f, 20, 340.f, FinalStageUnit::Walking},
    {"AnEnemyWalksRight", UnitType::Enemy, "mannequin", 100.f, 300.f, 20, 160.f, FinalStageUnit::Walking},
    // 100 points at 3 a frame: the 34th step lands on the destination and the unit stands there.
    {"AWalkEndsExactlyOnTheDestination", UnitType::Ally, "mannequin", 400.f, 300.f, 40, 300.f,
     FinalStageUnit::Standing},
    {"AKindThatCannotMoveStays", UnitType::Enemy, "nakamura", 100.f, 300.f, 20, 100.f,
     FinalStageUnit::Standing},
};

class WalkTest : public UnitCombatTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, GoesWhereItShould) {
    const WalkCase& c = GetParam();
    FinalStageUnit* walker = place(c.kind, c.type, c.from, c.to, 1);
    run(c.frames);
    EXPECT_FLOAT_EQ(walker->getPositionX(), c.expectedX);
    EXPECT_EQ(walker->getState(), c.expectedState);
    if (c.expectedState == FinalStageUnit::Walking) {
        // Either walking picture will do, as the test does not fix the phase of the animation.
        EXPECT_TRUE(showing(walker, "0_move_0.png") || showing(walker, "0_move_1.png"));
    } else {
        EXPECT_TRUE(showing(walker, "0_stand.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkTest, ::testing::ValuesIn(kWalkCases), caseName<WalkCase>);

TEST_F(UnitCombatTest, AWalkerStopsToAttackAFoeComingIntoReach) {
    // The destination lies well past the foe, so only the foe coming into reach can end the walk.
    // One step earlier, at 148, the foe is still 102 away.
    FinalStageUnit* walker = place("mannequin", UnitType::Enemy, 100.f, 600.f, 1);
    FinalStageUnit* foe = ally("fighter", 250.f);
    foe->setActive(false);
    // The mannequin's reach is 100: the 17th step of 3 brings the foe 99 ahead, and there it stops.
    runSeconds(1.0);
    EXPECT_FLOAT_EQ(walker->getPositionX(), 151.f);
    EXPECT_LT(foe->getCurrentHP(), foe->getMaxHP());
}

// --- one attack's numbers ---

TEST_F(UnitCombatTest, AnAttackAddsUpToATenthAndShowsItsPunchOnlyInTheScene) {
    FinalStageUnit* struck = enemy("fighter", 300.f);
    UnitAttackInfo blow;
    blow.name = "fighter";
    // The fraction is dropped before the extra is added: 100 grows to 109 at most, and the
    // critical 163.5 is cut to 163.
    blow.damage = 100.9f;
    FinalStageUnit::attackToUnit(struck, blow);
    const int taken = struck->getMaxHP() - struck->getCurrentHP();
    EXPECT_TRUE((taken >= 100 && taken < 110) || (taken >= 150 && taken <= 163)) << taken;
    EXPECT_NE(velmora_testing::findShownText(fight_, std::to_string(taken)), nullptr);

    FinalStageUnit* away = FinalStageUnit::createWithName("fighter", UnitType::Enemy,
                                                          engine::Vec2(300.f, 700.f), engine::Vec2(), 1);
    ASSERT_NE(away, nullptr);
    // With no parent and no list to hold the unit, this reference keeps it alive until the test
    // ends.
    engine::RefPtr<FinalStageUnit> held(away);
    // Counted after the first blow, whose number is already among the labels. No frame runs in
    // between, so only the second blow could change the count.
    const size_t labels = velmora_testing::findAllOfType<engine::Label>(fight_).size();
    FinalStageUnit::attackToUnit(away, blow);
    EXPECT_LT(away->getCurrentHP(), away->getMaxHP());
    EXPECT_EQ(velmora_testing::findAllOfType<engine::Label>(fight_).size(), labels) << "no number for a unit "
                                                                                       "off the scene";
}

}  // namespace
}  // namespace velmora_test
