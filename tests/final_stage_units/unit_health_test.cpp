// A unit's HP: one hit through shields, undying and the skill and ascension guards; when damage staggers
// it and where the stagger knocks it; its bar and its defeat; levels and the teacher's transformation.

#include <string>
#include <vector>

#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/render/draw_node.h"
#include "support/case_name.h"
#include "testing/scene_query.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Checks what a blow, a heal or a level does to a unit placed in the running fight. SetUp writes
// the kinds and launches once per test; the test then places units, calls them directly and reads
// HP, state, picture and children. Most effects show as soon as the call returns, so frames are
// run just where time matters, as for a stagger, a knock or a held pose. The table-driven suites
// take one row per test, and their expected numbers rest on the HP set in SetUp: 1000 for the
// fighter and the teacher, 3000 for the monster.
class UnitHealthTest : public FinalUnitsTest {
  protected:
    // The base set-up comes first, and the kinds must be complete before launch, which writes them
    // to the units file. The monster has to be among them because the teacher turns into it by
    // name. The tentacle keeps the plain kind's inability to move, which the knock cases need as a
    // contrast to the fighter.
    void SetUp() override {
        FinalUnitsTest::SetUp();
        FinalStageKind fighter = unitKind("fighter");
        fighter.hp = "1000";
        fighter.canMove = true;
        FinalStageKind funatsu = unitKind("funatsu");
        funatsu.hp = "1000";
        FinalStageKind monster = unitKind("monster");
        monster.hp = "3000";
        FinalStageKind tentacle = unitKind("tentacle");
        launch({fighter, funatsu, monster, tentacle});
    }

    // Collects the direct children that are draw nodes, in child order. The bar tests index the
    // result: 1 is the full-length line and 2 the part that shrinks with HP. A running skill adds
    // a draw node of its own, so call this on units without one.
    std::vector<engine::DrawNode*> bars(FinalStageUnit* unit) const {
        std::vector<engine::DrawNode*> found;
        for (engine::Node* child : unit->getChildren()) {
            if (auto* bar = dynamic_cast<engine::DrawNode*>(child)) found.push_back(bar);
        }
        return found;
    }
};

// --- one hit ---

struct HitCase {
    const char* name;
    int level;
    float undyingFrom;  // the HP share undying is switched on at; below 0 for never
    // Applied after undying is switched on, so the reference HP and the HP at the moment of the
    // hit can differ.
    float startShare;
    int shield;
    bool ascending;
    // A negative amount heals.
    int hit;
    int expectedHP;
    // May end below zero, because a shield that still has points absorbs the whole hit.
    int expectedShield;
};

// Three undying rows traced: from HP 10 of 1000 the factor is 0.01 * 0.3, so 100000 becomes 300,
// more than the HP left, and the unit stops at 1. With reference 500 and HP 1000 the ratio of 2 is
// capped at 1, so 100 becomes 30 and leaves 970. At half of the reference 100 becomes 15 and
// leaves 485.
const HitCase kHitCases[] = {
    {"APlainHitTakesItsAmount", 1, -1.f, 1.f, 0, false, 300, 700, 0},
    {"TheSecondLevelHasTwiceTheHP", 2, -1.f, 1.f, 0, false, 300, 1700, 0},
    {"AHealIsANegativeHit", 1, -1.f, 0.5f, 0, false, -300, 800, 0},
    {"AHealStopsAtTheMaximum", 1, -1.f, 0.9f, 0, false, -300, 1000, 0},
    // Reference 1000, HP 500: the hit is scaled by 500 / 1000 * 0.3.
    {"UndyingLetsThroughItsShareOfTheReference", 1, 1.f, 0.5f, 0, false, 100, 485, 0},
    {"UndyingNeverLetsTheHPBelowOne", 1, 1.f, 0.01f, 0, false, 100000, 1, 0},
    // Switched on while down: the maximum stands in for the reference of 0.
    {"UndyingFromNoHPMeasuresAgainstTheMaximum", 1, 0.f, 0.5f, 0, false, 100, 485, 0},
    // Healed above its reference, the unit still takes no more than 0.3 of a hit.
    {"UndyingAboveItsReferenceLetsThroughAtMostAThird", 1, 0.5f, 1.f, 0, false, 100, 970, 0},
    {"ARaisedShieldTakesTheWholeHit", 1, -1.f, 1.f, 50, false, 30, 1000, 20},
    {"AShieldTakesAHitLargerThanItsPointsWhole", 1, -1.f, 1.f, 50, false, 80, 1000, -30},
    {"AnAscendingUnitTakesNoDamage", 1, -1.f, 0.5f, 0, true, 300, 500, 0},
};

class OneHitTest : public UnitHealthTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(OneHitTest, LeavesTheHPAndShieldItShould) {
    const HitCase& c = GetParam();
    FinalStageUnit* unit = ally("fighter", 400.f, c.level);
    ASSERT_NE(unit, nullptr);
    // Undying remembers the HP it is switched on at, so the reference share must be set first and
    // the starting share after it. With a share of 0 the unit is defeated here and raised again by
    // the next setHpPercent.
    if (c.undyingFrom >= 0.f) {
        unit->setHpPercent(c.undyingFrom);
        unit->setUndyingOn(true);
    }
    unit->setHpPercent(c.startShare);
    if (c.shield > 0) unit->useShield(c.shield);
    unit->setAscending(c.ascending);
    unit->addDamage(c.hit);
    EXPECT_EQ(unit->getCurrentHP(), c.expectedHP);
    EXPECT_EQ(unit->getShield(), c.expectedShield);
    // The threshold is 500 at these HP, and the largest damage that lands is 300, so a stagger
    // here would mean the count is taken from something other than the HP lost.
    EXPECT_NE(unit->getState(), FinalStageUnit::Staggered) << "no case reaches the stagger threshold";
}

INSTANTIATE_TEST_SUITE_P(Cases, OneHitTest, ::testing::ValuesIn(kHitCases), caseName<HitCase>);

TEST_F(UnitHealthTest, AShieldFadesWithItsPointsAndGoesWithTheFirstHitAfterIt) {
    FinalStageUnit* unit = ally("fighter", 400.f);
    unit->useShield(100);
    int frames = 0;
    // Counts the shield pictures by asking for shield_000.png, shield_001.png and so on until one
    // is missing. The padding keeps three digits up to 99: 9 gives 009 and 10 gives 010.
    while (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        "Others/effects/shield_" + std::string(frames < 10 ? "00" : "0") + std::to_string(frames) + ".png"))
        ++frames;
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(logged("Shield effect created with " + std::to_string(frames) + " sprites."));
    std::vector<engine::Sprite*> shields = velmora_testing::findAllOfType<engine::Sprite>(unit);
    // The search returns its root as well, and first, so dropping the front entry leaves the
    // sprites attached to the unit.
    shields.erase(shields.begin());  // the unit itself
    ASSERT_EQ(shields.size(), 1u);
    engine::Sprite* shield = shields.front();
    EXPECT_TRUE(shield->isFlippedX());
    EXPECT_FLOAT_EQ(shield->getScale(), 0.8f);
    EXPECT_EQ(shield->getOpacity(), 255);

    // The four blows take the points from 100 to 40, to 1, to -9, and then find no shield left.
    // They cover fading, the faintest value, a hit larger than the last point, and removal.
    unit->addDamage(60);
    EXPECT_EQ(shield->getOpacity(), 102) << "255 x 40 / 100";
    unit->addDamage(39);
    // One point of 100 would give an opacity of about 2, so the lower limit decides here.
    EXPECT_EQ(shield->getOpacity(), 20) << "never fainter than 20";
    unit->addDamage(10);
    EXPECT_EQ(unit->getCurrentHP(), 1000) << "the last point still takes a whole hit";
    // Spending the points does not remove the sprite; it stays attached until the next hit.
    EXPECT_EQ(shield->getParent(), unit);
    unit->addDamage(10);
    EXPECT_EQ(unit->getCurrentHP(), 990);
    EXPECT_EQ(shield->getParent(), nullptr) << "the spent shield goes with the first hit that lands";
}

// --- staggering ---

struct Blow {
    int amount;
    // Passed as the second argument of addDamage; with it a blow of 1 is enough to stagger.
    bool forced;
};

struct StaggerCase {
    const char* name;
    const char* kind;
    // Puts the unit in the held pose before the first blow; the state expected after each wait
    // changes with it.
    bool heldPose;
    bool upgradedFirst;
    // Must be as long as the list of expected results, which is read with the same index.
    std::vector<Blow> blows;
    // After each blow (and a second and a half for a stagger to end).
    std::vector<bool> staggered;
};

// The count is the damage taken since the last stagger, less heals. 400 - 200 + 300 makes 500,
// which is not past the threshold. After a stagger at 501 the next 300 stands alone; were the
// count kept, it would be 801 and stagger again. The upgraded fighter has 2000 HP, yet 501 still
// staggers it.
const StaggerCase kStaggerCases[] = {
    {"TheTeacherStaggersAtEveryHit", "funatsu", false, false, {{1, false}, {1, false}}, {true, true}},
    {"TheTeacherHeldInHisPoseDoesNot", "funatsu", true, false, {{1, false}}, {false}},
    // The threshold is half the maximum: 500 taken is not past it, 501 is.
    {"OthersStaggerPastHalfTheirHP",
     "fighter",
     false,
     false,
     {{300, false}, {200, false}, {1, false}},
     {false, false, true}},
    {"AStaggerStartsTheCountAfresh", "fighter", false, false, {{501, false}, {300, false}}, {true, false}},
    {"AHealTakesOffTheCount",
     "fighter",
     false,
     false,
     {{400, false}, {-200, false}, {300, false}},
     {false, false, false}},
    {"AForcedBlowAlwaysStaggers", "fighter", false, false, {{1, true}}, {true}},
    // The threshold was fixed at creation (half of 1000), not raised with the level.
    {"TheThresholdStaysAtTheCreationHP", "fighter", false, true, {{501, false}}, {true}},
};

class StaggerTest : public UnitHealthTest, public ::testing::WithParamInterface<StaggerCase> {};

TEST_P(StaggerTest, ComesAfterTheBlowsItShould) {
    const StaggerCase& c = GetParam();
    FinalStageUnit* unit = enemy(c.kind, 300.f);
    ASSERT_NE(unit, nullptr);
    // Upgrading before the blows raises the maximum to 2000, which separates a threshold fixed at
    // creation from one that follows the level.
    if (c.upgradedFirst) unit->upgrade();
    if (c.heldPose) unit->setManualDamagedMode(true);
    for (size_t i = 0; i < c.blows.size(); ++i) {
        SCOPED_TRACE(i);
        unit->addDamage(c.blows[i].amount, c.blows[i].forced);
        // Read before any frame runs, because the state changes inside addDamage.
        EXPECT_EQ(unit->getState() == FinalStageUnit::Staggered, c.staggered[i]);
        // A second and a half outlasts a stagger, so the next blow meets a unit that has
        // recovered. It also shows that the count does not fade with time, as 300, 200 and 1 still
        // add up across the waits.
        runSeconds(1.5);
        EXPECT_EQ(unit->getState(), c.heldPose ? FinalStageUnit::HeldPose : FinalStageUnit::Standing);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StaggerTest, ::testing::ValuesIn(kStaggerCases), caseName<StaggerCase>);

struct KnockCase {
    const char* name;
    UnitType type;
    const char* kind;
    float offset;   // from where the unit was made
    float landing;  // offset after the stagger
    bool hops;
};

// A knock moves a unit 50 back toward where it was made. Ahead means a lower x for an ally and a
// higher one for an enemy: an ally made at 300 and standing at 200 lands at 250. At 40 ahead a
// whole knock would carry it past its start, so it stays.
const KnockCase kKnockCases[] = {
    {"AnAllyAheadOfItsStartIsKnockedBack", UnitType::Ally, "fighter", -100.f, -50.f, true},
    {"AnAllyAtItsStartStays", UnitType::Ally, "fighter", 0.f, 0.f, false},
    {"AnAllyLessThanAKnockAheadStays", UnitType::Ally, "fighter", -40.f, -40.f, false},
    {"AnEnemyAheadOfItsStartIsKnockedBack", UnitType::Enemy, "fighter", 100.f, 50.f, true},
    {"AnEnemyThatCannotMoveStays", UnitType::Enemy, "tentacle", 100.f, 100.f, false},
};

class KnockTest : public UnitHealthTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockTest, LandsWhereItShouldASecondLater) {
    const KnockCase& c = GetParam();
    constexpr float kStart = 300.f;
    FinalStageUnit* unit = place(c.kind, c.type, kStart, kStart, 1);
    ASSERT_NE(unit, nullptr);
    // Moved after creation, so the place it was made at remains 300 and the offset is the distance
    // it has advanced.
    unit->setPositionX(kStart + c.offset);
    unit->staggerUnit();
    ASSERT_EQ(unit->getState(), FinalStageUnit::Staggered);
    // At 60 frames a second the three runs reach 0.2 s, 0.5 s and just over 1 s: the tint
    // complete, the middle of the hop, and the stagger over.
    run(12);
    // The sides show a stagger differently: an ally keeps its standing picture and is tinted,
    // while an enemy switches between its damaged pictures, so either of the two may be up at this
    // frame.
    if (c.type == UnitType::Ally) {
        const engine::Color3B tint = unit->getColor();
        EXPECT_EQ(tint.g, 124) << "tinted in 0.2 s";
        EXPECT_TRUE(showing(unit, "0_stand.png"));
    } else {
        EXPECT_TRUE(showing(unit, "0_damaged_0.png") || showing(unit, "0_damaged_1.png"));
    }
    run(18);
    EXPECT_EQ(unit->getPositionY() > kLineY, c.hops) << "half way through the knock";
    run(32);
    EXPECT_FLOAT_EQ(unit->getPositionX(), kStart + c.landing);
    EXPECT_FLOAT_EQ(unit->getPositionY(), kLineY);
    EXPECT_EQ(unit->getState(), FinalStageUnit::Standing);
    EXPECT_TRUE(showing(unit, "0_stand.png"));
    EXPECT_EQ(unit->getColor().g, 255) << "back to its own colour";
}

INSTANTIATE_TEST_SUITE_P(Cases, KnockTest, ::testing::ValuesIn(kKnockCases), caseName<KnockCase>);

// --- the bar and the defeat ---

TEST_F(UnitHealthTest, TheBarShowsTheShareOfHPInTheSideColourAboveThePicture) {
    FinalStageUnit* friendUnit = ally("fighter", 400.f);
    FinalStageUnit* foe = enemy("fighter", 200.f);
    // Damaging one side alone gives a partial bar and a full one to compare: 750 of 1000 HP leaves
    // 35 * 0.75 = 26.25.
    friendUnit->addDamage(250);
    for (FinalStageUnit* unit : {friendUnit, foe}) {
        const std::vector<engine::DrawNode*> found = bars(unit);
        ASSERT_EQ(found.size(), 3u);
        for (engine::DrawNode* bar : found) {
            // 17.5 is half the full length of 35, so the bar is centred 4 to the right of the
            // unit's origin.
            EXPECT_FLOAT_EQ(bar->getPositionX(), 4.f - 17.5f);
            EXPECT_FLOAT_EQ(bar->getPositionY(), 14.f);
        }
        EXPECT_EQ(found[0]->getLocalZOrder(), 10);
        EXPECT_EQ(found[2]->getLocalZOrder(), 12);
        EXPECT_FLOAT_EQ(velmora_testing::drawnLineLength(found[1]), 35.f);
    }
    EXPECT_NEAR(velmora_testing::drawnLineLength(bars(friendUnit)[2]), 26.25f, 0.01f);
    EXPECT_NEAR(velmora_testing::drawnLineLength(bars(foe)[2]), 35.f, 0.01f);
    EXPECT_EQ(velmora_testing::drawnColour(bars(friendUnit)[2]).g, 1.f);
    EXPECT_EQ(velmora_testing::drawnColour(bars(foe)[2]).r, 1.f);
    EXPECT_EQ(velmora_testing::drawnColour(bars(foe)[2]).g, 0.f);

    friendUnit->setHpVisible(false);
    for (engine::DrawNode* bar : bars(friendUnit)) EXPECT_FALSE(bar->isVisible());
}

TEST_F(UnitHealthTest, AnOutsideDisplayReplacesTheBarAndHearsEveryChange) {
    FinalStageUnit* boss = enemy("funatsu", 100.f);
    std::vector<std::pair<int, int>> shown;
    // Setting the display makes no call by itself: the list compared below holds just the two
    // later changes, one from a hit and one from setHpPercent.
    boss->setExternalHPDisplay([&shown](int hp, int maxHP) { shown.emplace_back(hp, maxHP); });
    EXPECT_TRUE(bars(boss).empty());
    boss->addDamage(100);
    boss->setHpPercent(0.25f);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{900, 1000}, {250, 1000}}));
    EXPECT_TRUE(bars(boss).empty());
}

TEST_F(UnitHealthTest, ReachingNoHPDefeatsTheUnitOnceAndAnyHPRaisesIt) {
    FinalStageUnit* unit = ally("fighter", 400.f);
    // More damage than HP, to show that the HP stops at 0 and does not go negative.
    unit->addDamage(1500);
    EXPECT_EQ(unit->getCurrentHP(), 0);
    EXPECT_EQ(unit->getState(), FinalStageUnit::Defeated);
    EXPECT_TRUE(showing(unit, "defeated.png"));
    EXPECT_EQ(defeated_, std::vector<FinalStageUnit*>{unit});
    unit->addDamage(10);
    EXPECT_EQ(defeated_.size(), 1u) << "a defeat is announced once";

    // A heal is enough to raise a defeated unit, and it starts from 0, so 10 healed is 10 HP.
    unit->addDamage(-10);
    EXPECT_EQ(unit->getCurrentHP(), 10);
    EXPECT_EQ(unit->getState(), FinalStageUnit::Standing);
    EXPECT_TRUE(showing(unit, "0_stand.png"));
    // Setting the share to 0 takes the same path to defeat as a hit, announcement included.
    unit->setHpPercent(0.f);
    EXPECT_EQ(defeated_.size(), 2u) << "a raised unit can be defeated again";
}

// --- levels, the transformation and the held pose ---

TEST_F(UnitHealthTest, EachLevelMultipliesHPAndDamageAndComesWithFullHPAndItsPictures) {
    // HP and damage are the creation values times the level: 1000, 2000, 3000. Pictures and
    // animations count levels from 0, so level 2 shows 1_stand.png.
    FinalStageUnit* unit = ally("fighter", 400.f);
    EXPECT_EQ(unit->getMaxHP(), 1000);
    EXPECT_EQ(unit->getAttackDamage(), 5);
    EXPECT_TRUE(showing(unit, "0_stand.png"));
    unit->addDamage(400);
    EXPECT_EQ(unit->upgrade(), 2);
    EXPECT_EQ(unit->getMaxHP(), 2000);
    EXPECT_EQ(unit->getCurrentHP(), 2000);
    EXPECT_EQ(unit->getAttackDamage(), 10);
    EXPECT_TRUE(showing(unit, "1_stand.png"));
    EXPECT_TRUE(engine::AnimationCache::getInstance()->hasAnimation("allies_fighter_1_attack"));
    EXPECT_EQ(unit->upgrade(), 3);
    EXPECT_TRUE(showing(unit, "2_stand.png"));

    // 3000 - 400 leaves 2600. A further upgrade must return the same level and leave those HP
    // alone.
    unit->addDamage(400);
    EXPECT_EQ(unit->upgrade(), 3) << "the top level";
    EXPECT_EQ(unit->getLevel(), 3);
    EXPECT_EQ(unit->getCurrentHP(), 2600) << "no free heal at the top";
}

TEST_F(UnitHealthTest, OnlyTheTeacherTransformsAndTheMonsterIsAKindOfItsOwn) {
    FinalStageUnit* fighter = enemy("fighter", 300.f);
    fighter->ascend();
    EXPECT_EQ(fighter->getName(), "fighter");

    FinalStageUnit* teacher = enemy("funatsu", 100.f);
    // This hit wounds the teacher and staggers him, so the full HP and the standing state checked
    // below must come from the transformation.
    teacher->addDamage(600);
    teacher->ascend();
    EXPECT_EQ(teacher->getName(), "monster");
    EXPECT_EQ(teacher->getMaxHP(), 3000);
    EXPECT_EQ(teacher->getCurrentHP(), 3000);
    EXPECT_EQ(teacher->getState(), FinalStageUnit::Standing);
    EXPECT_FLOAT_EQ(teacher->getAnchorPoint().x, 0.2f);
    EXPECT_FLOAT_EQ(teacher->getAnchorPoint().y, 0.5f);
    EXPECT_TRUE(showing(teacher, "0_stand.png"));
    EXPECT_TRUE(engine::AnimationCache::getInstance()->hasAnimation("enemies_monster_0_damaged"));
    // The same blow of 1 staggers a teacher; the monster has to lose far more first.
    teacher->addDamage(1);
    EXPECT_NE(teacher->getState(), FinalStageUnit::Staggered) << "the monster staggers like the others";

    // Undying shows the magenta shield on the monster, and only there.
    teacher->setUndyingOn(true);
    fighter->setUndyingOn(true);
    // Counts child sprites by tint, red at full and green at none. The bars are children too, but
    // the cast leaves them out.
    const auto magenta = [](FinalStageUnit* unit) {
        int count = 0;
        for (engine::Node* child : unit->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getColor().r == 255 && sprite->getColor().g == 0) ++count;
        }
        return count;
    };
    EXPECT_EQ(magenta(teacher), 1);
    EXPECT_EQ(magenta(fighter), 0);
    teacher->setUndyingOn(false);
    EXPECT_EQ(magenta(teacher), 0);
    EXPECT_FALSE(teacher->isUndying());
}

TEST_F(UnitHealthTest, TheHeldPoseShowsTheDamagedPictureAndKeepsTheUnitStill) {
    // The two stand 50 apart, inside the plain kind's reach of 100, so both could strike. Over the
    // 90 frames the held side must do no damage while it goes on taking it.
    FinalStageUnit* teacher = enemy("funatsu", 100.f);
    FinalStageUnit* foe = ally("fighter", 150.f);
    teacher->setManualDamagedMode(true);
    EXPECT_EQ(teacher->getState(), FinalStageUnit::HeldPose);
    EXPECT_TRUE(showing(teacher, "0_damaged_0.png"));
    run(90);
    EXPECT_EQ(teacher->getState(), FinalStageUnit::HeldPose);
    EXPECT_TRUE(showing(teacher, "0_damaged_0.png"));
    EXPECT_EQ(foe->getCurrentHP(), foe->getMaxHP()) << "a held teacher does not strike";
    EXPECT_LT(teacher->getCurrentHP(), teacher->getMaxHP()) << "its foe fought on meanwhile";
    teacher->setManualDamagedMode(false);
    EXPECT_EQ(teacher->getState(), FinalStageUnit::Standing);
    EXPECT_TRUE(showing(teacher, "0_stand.png"));
}

}  // namespace
}  // namespace velmora_test
