// Effect animations, the bursts that play them once and the marks that loop them.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "battle_ui/visual_extras.h"
#include "effects_fixture.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/ref.h"
#include "support/case_name.h"

namespace {

// The pattern must hold exactly one int conversion. With "Others/effects/explosion_%03d.png", 3
// gives "Others/effects/explosion_003.png"; a pattern with a bare %d gets no leading zeros. A name
// longer than 255 characters would be cut off.
std::string numbered(const char* pattern, int index) {
    char name[256];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

// One row of the burst table: the call that adds the burst and the look it must have. Pictures are
// numbered from 0, so the last one is frames - 1.
struct BurstCase {
    std::string name;
    std::function<void(engine::Node*, const engine::Vec2&)> add;
    const char* framePattern;
    int frames;
    float timePerFrame;
    float scale;
    engine::Color3B colour;
    int opacity;
    int zOrder;
};

// EffectsTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class BurstTest : public EffectsTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, PlaysItsFramesOnceInItsLookThenRemovesItself) {
    const BurstCase& burst = GetParam();
    burst.add(layer_, engine::Vec2(200.f, 400.f));
    // The reference keeps the sprite valid after it has removed itself, when layerHolds is asked
    // about it for the last time.
    engine::RefPtr<engine::Sprite> sprite = static_cast<engine::Sprite*>(onlyEffect());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(200.f, 400.f));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->getScale(), burst.scale);
    EXPECT_EQ(sprite->getColor(), burst.colour);
    EXPECT_EQ(sprite->getOpacity(), burst.opacity);
    EXPECT_EQ(sprite->getLocalZOrder(), burst.zOrder);
    EXPECT_TRUE(shows(sprite, numbered(burst.framePattern, 0)));

    // Two frames of the loop per picture, so each picture change falls on a tick.
    const float dt = burst.timePerFrame / 2.f;
    // Six half-pictures make three whole ones, so picture 3 has just come up.
    step(6, dt);
    EXPECT_TRUE(shows(sprite, numbered(burst.framePattern, 3)));
    // This brings the total to 2 * frames - 1 ticks, the last one before the end. For 12 pictures
    // that is 6 + 17 = 23: picture 11 is still showing, and the 24th tick removes the sprite.
    step(2 * burst.frames - 7, dt);
    EXPECT_TRUE(layerHolds(sprite));
    EXPECT_TRUE(shows(sprite, numbered(burst.framePattern, burst.frames - 1)));
    step(1, dt);
    EXPECT_FALSE(layerHolds(sprite));
}

const engine::Color3B kWhite = engine::Color3B::white();
const engine::Color3B kYellow = engine::Color3B::yellow();
const engine::Color3B kRed = engine::Color3B::red();

// The bool in the explosion and punch calls picks the small look. Each pair shares its pictures,
// timing, opacity and drawing order, and differs in scale and colour.
INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTest,
    ::testing::Values(
        BurstCase{"explosion",
                  [](engine::Node* p, const engine::Vec2& at) { VisualExtras::addExplosion(p, at, false); },
                  "Others/effects/explosion_%03d.png", 12, 0.06f, 1.f, kWhite, 255, 955},
        BurstCase{"small_explosion",
                  [](engine::Node* p, const engine::Vec2& at) { VisualExtras::addExplosion(p, at, true); },
                  "Others/effects/explosion_%03d.png", 12, 0.06f, 0.5f, kYellow, 255, 955},
        BurstCase{"punch",
                  [](engine::Node* p, const engine::Vec2& at) { VisualExtras::addPunchEffect(p, at, false); },
                  "Others/effects/punch_%03d.png", 8, 0.06f, 1.25f, kWhite, 150, 1136},
        BurstCase{"small_punch",
                  [](engine::Node* p, const engine::Vec2& at) { VisualExtras::addPunchEffect(p, at, true); },
                  "Others/effects/punch_%03d.png", 8, 0.06f, 0.3f, kYellow, 150, 1136},
        BurstCase{"poison_cloud",
                  [](engine::Node* p, const engine::Vec2& at) { VisualExtras::addPoisonCloud(p, at); },
                  "Others/effects/white_explosion_%03d.png", 12, 0.03f, 2.f, kRed, 100, 1136},
        BurstCase{"boss_attack",
                  [](engine::Node* p, const engine::Vec2& at) { VisualExtras::addBossAttack(p, at); },
                  "FinalStage/effects/boss_effect_%d.png", 16, 0.02f, 1.f, kWhite, 255, 1136}),
    velmora_test::caseName<BurstCase>);

// An effect's animation is kept under its name, so a later request with another time gets the same
// object back and the new time is ignored. The single log entry confirms that it was built once.
// Both effects must be unrequested when the test begins.
TEST_F(EffectsTest, TheFirstRequestOfAnEffectFixesItsTimePerFrame) {
    engine::Animation* explosion = VisualExtras::getAnimationEffect("explosion", 0.06f);
    ASSERT_TRUE(explosion);
    EXPECT_EQ(VisualExtras::getAnimationEffect("explosion", 0.5f), explosion);
    EXPECT_FLOAT_EQ(explosion->getDelayPerUnit(), 0.06f);
    EXPECT_EQ(log_.count("Animation effect 'explosion' created (12 frames)."), 1);

    // The burst asks for its own speed, but a punch first asked for at 0.5 s keeps it.
    VisualExtras::getAnimationEffect("punch", 0.5f);
    VisualExtras::addPunchEffect(layer_, engine::Vec2(100.f, 100.f), false);
    engine::RefPtr<engine::Sprite> punch = static_cast<engine::Sprite*>(onlyEffect());
    // At 0.5 s a picture, the first is still up after 0.25 s and the second appears at 0.5 s. At
    // the burst's own 0.06 s, picture 4 would be showing by the first check.
    step(1, 0.25f);
    EXPECT_TRUE(shows(punch, "Others/effects/punch_000.png"));
    step(1, 0.25f);
    EXPECT_TRUE(shows(punch, "Others/effects/punch_001.png"));
}

// Covers three ways to get nothing: an unknown effect name, a student without skill pictures, and
// a burst without a parent. Each has to return normally, without a crash.
TEST_F(EffectsTest, AnEffectWithoutFramesIsLoggedAndShowsNothing) {
    EXPECT_EQ(VisualExtras::getAnimationEffect("confetti", 0.1f), nullptr);
    EXPECT_TRUE(log_.contains("no frames for the animation effect 'confetti'"));
    engine::Sprite* sprite = engine::Sprite::create();
    layer_->addChild(sprite);
    EXPECT_EQ(VisualExtras::attachStudentSkill(sprite, "generic"), nullptr);
    // A missing animation must not leave an empty loop running on the sprite.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    VisualExtras::addExplosion(nullptr, engine::Vec2(), false);
    EXPECT_TRUE(log_.has("VisualExtras: An explosion without a parent; nothing is shown."));
}

// One row of the mark table. The attach call returns the animation it started, which lets the test
// read its timing and picture count directly.
struct MarkCase {
    std::string name;
    std::function<engine::Animation*(engine::Sprite*)> attach;
    const char* framePattern;
    int frames;
    float timePerFrame;
};

class MarkTest : public EffectsTest, public ::testing::WithParamInterface<MarkCase> {};

// With 8 pictures the ticks add up to 1 + 2 + 46 = 49, or 24.5 pictures: three full loops and half
// a picture. With 6 pictures they add up to 37, or 18.5 pictures, which ends at the same place in
// the loop.
TEST_P(MarkTest, LoopsItsFramesForeverOnTheSprite) {
    const MarkCase& mark = GetParam();
    engine::Sprite* sprite = engine::Sprite::create();
    layer_->addChild(sprite);
    engine::RefPtr<engine::Animation> animation = mark.attach(sprite);
    ASSERT_TRUE(animation);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), mark.timePerFrame);
    EXPECT_EQ(animation->getFrames().size(), static_cast<size_t>(mark.frames));

    const float dt = mark.timePerFrame / 2.f;
    // The single first tick puts the later checks in the middle of a picture, where rounding of
    // the summed times can't tip them into a neighbour.
    step(1, dt);
    EXPECT_TRUE(shows(sprite, numbered(mark.framePattern, 0)));
    step(2, dt);
    EXPECT_TRUE(shows(sprite, numbered(mark.framePattern, 1)));
    // Three loops later it is still going, half-way through its first picture.
    step(6 * mark.frames - 2, dt);
    EXPECT_TRUE(shows(sprite, numbered(mark.framePattern, 0)));
    // One action means that the loop itself goes on, without a new action piling up for each
    // round.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

// The marks that need nothing but a sprite are passed as plain functions; the student skills need
// a lambda to supply the student's name.
INSTANTIATE_TEST_SUITE_P(
    Marks, MarkTest,
    ::testing::Values(
        MarkCase{"slow", VisualExtras::attachSlowAnimation, "Others/effects/slow_%03d.png", 8, 0.06f},
        MarkCase{"stun", VisualExtras::attachStunAnimation, "Others/effects/stun_%03d.png", 8, 0.06f},
        MarkCase{"blind", VisualExtras::attachBlindAnimation, "Others/effects/blind_%03d.png", 8, 0.06f},
        MarkCase{"skill_aura", VisualExtras::attachSkillAuraEffect, "Others/effects/yanki_aura_%03d.png", 8,
                 0.25f},
        MarkCase{"yanki_skill",
                 [](engine::Sprite* s) { return VisualExtras::attachStudentSkill(s, "yanki"); },
                 "Others/effects/yanki_skill_%03d.png", 6, 0.1f},
        MarkCase{"tennis_skill",
                 [](engine::Sprite* s) { return VisualExtras::attachStudentSkill(s, "tennis"); },
                 "Others/effects/tennis_skill_%03d.png", 6, 0.07f},
        MarkCase{"umehara_skill",
                 [](engine::Sprite* s) { return VisualExtras::attachStudentSkill(s, "umehara"); },
                 "Others/effects/umehara_skill_%03d.png", 8, 0.07f}),
    velmora_test::caseName<MarkCase>);

}  // namespace
