// A zombie's creation, body, HP bar and damage flash.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/zonbie.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/render/program_state.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// What one kind should look like once spawned. The name labels the case and the kind is what spawn
// gets; for the boss they differ, "mini_boss" against "mini_boss_1".
struct BodyCase {
    const char* name;
    const char* kind;
    float scale;
    bool boss;
    const char* program;
    float hue;  // 0 when not set
    float secondsPerFrame;
};

class ZonbieBody : public BattleUnitsTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ZonbieBody, IsDrawnAtItsKindsScaleThroughItsKindsProgram) {
    const BodyCase& c = GetParam();
    Zonbie* zombie = spawn(c.kind);
    ASSERT_NE(zombie, nullptr);
    engine::Sprite* body = zombie->getBody();
    EXPECT_FLOAT_EQ(body->getScale(), c.scale);
    EXPECT_EQ(zombie->isBoss(), c.boss);
    EXPECT_EQ(body->getBlendFunc(), engine::BlendMode::NonPremultiplied);
    const engine::ProgramState* state = body->getProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getProgram(), engine::ShaderProgramCache::getInstance()->getProgram(c.program));
    // The fallback of -1 is what a missing uniform would give, so a 0 here means that the
    // brightness was really set. The same goes for the contrast below.
    EXPECT_FLOAT_EQ(state->getUniformFloat("brightness", -1.f), 0.f);
    EXPECT_FLOAT_EQ(state->getUniformFloat("contrast", -1.f), 1.f);
    // A hue that was never set reads as 0 on the next line, so the value alone could not tell an
    // ordinary kind from one given a hue of 0. This check does; the boss's hue is 126 / 360 =
    // 0.35.
    EXPECT_EQ(state->hasUniform("hue_value"), c.boss);
    EXPECT_FLOAT_EQ(state->getUniformFloat("hue_value"), c.hue);
    EXPECT_EQ(zombie->getContentSize(), body->getContentSize()) << "the zombie takes the unscaled body size";
    // Walking animations are cached under the kind and a direction number, so "kendo" is looked up
    // as "kendo_1" and "mini_boss_1" as "mini_boss_1_1".
    engine::Animation* walkingLeft =
        engine::AnimationCache::getInstance()->getAnimation(std::string(c.kind) + "_1");
    ASSERT_NE(walkingLeft, nullptr);
    EXPECT_FLOAT_EQ(walkingLeft->getDelayPerUnit(), c.secondsPerFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ZonbieBody,
    ::testing::Values(BodyCase{"mini_boss", "mini_boss_1", 0.75f, true, "BossProgram", 126.f / 360.f, 0.3f},
                      BodyCase{"kendo", "kendo", 0.55f, false, "BrightnessProgram", 0.f, 0.2f},
                      BodyCase{"normal", "normal", 0.55f, false, "BrightnessProgram", 0.f, 0.2f},
                      BodyCase{"runner", "runner", 0.6f, false, "BrightnessProgram", 0.f, 0.15f}),
    caseName<BodyCase>);

class ZonbieBodyTest : public BattleUnitsTest {};

// Only updateDamagedEffect moves the flash's clock here; no engine frame runs. The second hit
// lands 3 frames in, while the body is still lit, and must cost HP without starting the flash
// over.
TEST_F(ZonbieBodyTest, AHitFlashesTheBodyForAFifteenthOfASecondWithoutLengtheningARunningFlash) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    const engine::ProgramState* state = zombie->getBody()->getProgramState();
    zombie->damage(5);
    const auto runFrames = [zombie](int frames) {
        for (int i = 0; i < frames; ++i) zombie->updateDamagedEffect(kFrame);
    };
    runFrames(3);
    zombie->damage(5);
    runFrames(5);
    // 3 + 5 = 8 frames have passed since the first hit, 8 / 60 = 0.133 s, and the body is still
    // lit. After 4 more, at 0.2 s, the brightness is back to 0.
    EXPECT_FLOAT_EQ(state->getUniformFloat("brightness"), 0.5f) << "0.13 s in, the second hit not counted";
    runFrames(4);
    EXPECT_FLOAT_EQ(state->getUniformFloat("brightness"), 0.f);
    // Both hits count against the HP even though the second left the flash alone: 100 - 5 - 5 =
    // 90.
    EXPECT_EQ(zombie->getHP(), 90);
}

// The bar's length is 35 points times HP over maximum HP. After 40 damage that is 35 * 60 / 100 =
// 21.
TEST_F(ZonbieBodyTest, TheHPBarShowsTheShareOfHPLeftAndHPStaysWithinItsBounds) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    EXPECT_TRUE(log_.contains("HP start position: "));
    EXPECT_NEAR(barLength(zombie->getHPBarFront(), 2.f), 35.f, 1e-3f);
    zombie->damage(40);
    EXPECT_NEAR(barLength(zombie->getHPBarFront(), 2.f), 21.f, 1e-3f);
    zombie->damage(0);
    zombie->damageByDot(-5);
    EXPECT_EQ(zombie->getHP(), 60) << "amounts of 0 or less are ignored";
    // More damage than the HP left stops at 0, so the bar's length cannot turn negative.
    zombie->damageByDot(500);
    EXPECT_EQ(zombie->getHP(), 0);
    EXPECT_NEAR(barLength(zombie->getHPBarFront(), 2.f), 0.f, 1e-3f);
}

// The defence factor scales the maximum and the current HP together, 100 * 1.5 = 150, so a fresh
// zombie still starts with a full bar. The attack comes out as a whole number.
TEST_F(ZonbieBodyTest, TheWavesFactorsScaleHPAndAttack) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    zombie->setDefenseMultiplier(1.5f);
    zombie->setAttackMultiplier(1.25f);
    EXPECT_EQ(zombie->getMaxHP(), 150);
    EXPECT_EQ(zombie->getHP(), 150);
    EXPECT_EQ(zombie->getAttackDamage(), 12);
}

// With a maximum of 0 the share of HP left would be 0 / 0. A bar drawn from that would have no
// valid length and fail the comparison below, so this case needs its own answer, an empty bar.
TEST_F(ZonbieBodyTest, AZombieTunedToNoHPDrawsAnEmptyBar) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    zombie->setDefenseMultiplier(0.f);
    EXPECT_EQ(zombie->getHP(), 0);
    EXPECT_NEAR(barLength(zombie->getHPBarFront(), 2.f), 0.f, 1e-3f);
}

// Two different failures: "dragon" is not in the kinds file at all, while "ghost" is listed there
// but has no picture. Each gives a null zombie and its own message, which names the kind or the
// frame.
TEST_F(ZonbieBodyTest, AnUnknownKindOrAMissingBodyFrameMakesNoZombieAndSaysWhich) {
    KindSpec unpictured("ghost");
    unpictured.imageName = "ghost";
    writeKinds({KindSpec("normal"), unpictured});
    EXPECT_EQ(spawn("dragon"), nullptr);
    EXPECT_TRUE(log_.has("Zonbie: unknown kind 'dragon'; the zombie is not created."));
    EXPECT_EQ(spawn("ghost"), nullptr);
    EXPECT_TRUE(
        log_.has("Zonbie: kind 'ghost' has no frame 'Zombies/ghost/0_0_0.png'; the zombie is not created."));
}

// The same kind is asked for twice, first over a broken document and then over a good one. A
// failed read must not count as the kinds having been loaded, or the second creation would find no
// "normal".
TEST_F(ZonbieBodyTest, AKindsFileThatDoesNotParseIsReadAgainAtTheNextCreation) {
    writeKindsFile("<zombies><kind>");
    EXPECT_EQ(spawn("normal"), nullptr);
    EXPECT_TRUE(log_.contains("parse error at "));
    writeKinds({KindSpec("normal")});
    EXPECT_NE(spawn("normal"), nullptr);
}

TEST_F(ZonbieBodyTest, TheDeveloperSwitchDrawsTheRangeCircle) {
    // The child count of a zombie made with the switch off is the baseline, so that the circle has
    // to be exactly one child more.
    const size_t plain = spawn("normal")->getChildrenCount();
    GameControl::getInstance()->devSetShowZombieRange(true);
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->getChildrenCount(), plain + 1);
    const engine::DrawNode* circle = nullptr;
    for (engine::Node* child : zombie->getChildren()) {
        // The type alone may not single out the circle, so its z-order of 0 is asked for as well.
        if (child->getLocalZOrder() == 0 && dynamic_cast<const engine::DrawNode*>(child))
            circle = static_cast<const engine::DrawNode*>(child);
    }
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(barLength(circle, 0.f), 140.f, 1.f) << "a circle of the kind's 70-point reach";
}

TEST_F(ZonbieBodyTest, RemovingItDropsItsMarksAndTheBattlesListKeepsItAlive) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    zombie->setDebuffStun(2.f);
    zombie->removeFromParent();
    EXPECT_FALSE(zombie->hasStunMark());
    EXPECT_EQ(zombie->getParent(), nullptr);
    // Out of the scene, it lives on while the battle's list holds it, until the list is cleared.
    step();
    // The test's pointer is a plain one and holds no reference. Reading the HP after the frame has
    // ended therefore relies on the battle's list still owning the zombie.
    EXPECT_EQ(zombie->getHP(), zombie->getMaxHP());
}

// One way of taking a zombie out of its layer. The removers are plain function pointers, so the
// lambdas given for them cannot capture anything.
struct RemovalCase {
    const char* name;
    void (*remove)(engine::Node* layer, Zonbie* zombie);
};

class ZonbieRemoval : public BattleUnitsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ZonbieRemoval, LetsItsMarkSpriteGoWhoeverRemovesIt) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    // Taken before the stun, so that the child missing from this list is the mark.
    const std::vector<engine::Node*> before = zombie->getChildren();
    zombie->setDebuffStun(2.f);
    // A counted reference, so that the mark can still be asked for its parent and count after the
    // zombie has dropped it.
    engine::RefPtr<engine::Node> mark;
    for (engine::Node* child : zombie->getChildren()) {
        if (std::find(before.begin(), before.end(), child) == before.end()) mark = child;
    }
    ASSERT_NE(mark, nullptr);
    GetParam().remove(layer_, zombie);
    EXPECT_EQ(zombie->getParent(), nullptr);
    EXPECT_FALSE(zombie->hasStunMark());
    EXPECT_EQ(mark->getParent(), nullptr);
    step();  // the frame's end lets go of what was made during it
    EXPECT_EQ(mark->getReferenceCount(), 1u) << "only this test still holds the mark";
}

// The last two ways start from the layer and not from the zombie. Cleaning up just in the zombie's
// own removeFromParent could miss them.
INSTANTIATE_TEST_SUITE_P(
    Ways, ZonbieRemoval,
    ::testing::Values(
        RemovalCase{"itself", [](engine::Node*, Zonbie* z) { z->removeFromParent(); }},
        RemovalCase{"parent_remove_child", [](engine::Node* l, Zonbie* z) { l->removeChild(z); }},
        RemovalCase{"parent_remove_all", [](engine::Node* l, Zonbie*) { l->removeAllChildren(); }}),
    caseName<RemovalCase>);

}  // namespace
}  // namespace velmora_test
