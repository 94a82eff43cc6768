// The effects callers wait on: loot flights, healing glows and the activation and ascension auras. Each
// calls its completion once, at its end, and also when it cannot be shown.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle_ui/visual_extras.h"
#include "effects_fixture.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/ref.h"
#include "support/case_name.h"

namespace {

const engine::Vec2 kFrom(200.f, 500.f);
const engine::Vec2 kCounter(560.f, 1100.f);

// The flight is checked at its phase boundaries in frames of 0.05 s: 4 frames to land, 12 frames
// still resting, 15 frames not yet arrived, 16 frames arrived and removed. Changing a phase's
// duration means recounting these steps.
TEST_F(EffectsTest, LootHopsOutWaitsThenFliesToItsCounter) {
    CallCounter arrived;
    VisualExtras::lootFunction(layer_, kFrom, kCounter, "Others/skills/launch.png", arrived.function());
    // The reference keeps the sprite alive after the layer drops it, because its final position is
    // read once the flight is over.
    engine::RefPtr<engine::Sprite> loot = static_cast<engine::Sprite*>(onlyEffect());
    ASSERT_TRUE(loot);
    EXPECT_TRUE(shows(loot, "Others/skills/launch.png"));
    EXPECT_EQ(loot->getPosition(), kFrom);
    EXPECT_FLOAT_EQ(loot->getScale(), 0.6f);
    EXPECT_EQ(loot->getLocalZOrder(), 1136);

    const float dt = 0.05f;
    step(4, dt);  // 0.2 s: landed 50 points down, somewhere -49 to 50 sideways
    const engine::Vec2 landed = loot->getPosition();
    EXPECT_NEAR(landed.y, kFrom.y - 50.f, 0.01f);
    // The sideways offset is not fixed, so the whole range is accepted, with both ends widened by
    // 0.01 for float rounding.
    EXPECT_GE(landed.x - kFrom.x, -49.f - 0.01f);
    EXPECT_LE(landed.x - kFrom.x, 50.f + 0.01f);
    step(8, dt);  // 0.6 s: still waiting there
    EXPECT_EQ(loot->getPosition(), landed);
    // After 15 frames, 0.75 s, the completion must still be pending and the sprite present, which
    // pins the end to the very next frame.
    step(3, dt);
    EXPECT_EQ(arrived.calls, 0);
    EXPECT_TRUE(layerHolds(loot));
    step(1, dt);  // 0.8 s: at the counter, done, gone
    EXPECT_NEAR(loot->getPositionX(), kCounter.x, 0.01f);
    EXPECT_NEAR(loot->getPositionY(), kCounter.y, 0.01f);
    EXPECT_EQ(arrived.calls, 1);
    EXPECT_FALSE(layerHolds(loot));
    step(10, dt);
    EXPECT_EQ(arrived.calls, 1);
}

// The completion can be empty because the test stops at 0.1 s, well before the flight would end.
TEST_F(EffectsTest, LootHopsAboveItsPathOnTheWayDown) {
    VisualExtras::lootFunction(layer_, kFrom, kCounter, "Others/skills/launch.png", {});
    engine::Node* loot = onlyEffect();
    ASSERT_TRUE(loot);
    step(2, 0.05f);
    // Halfway through the 0.2 s hop, a straight drop of 50 points would be 25 below the start.
    // Being more than 5 points above that, over 480 here, shows that the path bulges upwards.
    EXPECT_GT(loot->getPositionY(), kFrom.y - 25.f + 5.f);
}

// The total length of a row is 2 * frames * dt, so "hara" glows for 2 * 10 * 0.045 = 0.9 s and
// "nakamura" for 2 * 10 * 0.05 = 1.0 s.
struct GlowCase {
    std::string name;
    HealingType type;
    const char* backFrame;
    const char* frontFrame;
    float dt;  // half a picture's time
    int frames;
    int opacity;
};

class HealingGlowTest : public EffectsTest, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(HealingGlowTest, GlowsBehindAndInFrontOfTheUnitAndEndsWithTheBack) {
    const GlowCase& row = GetParam();
    engine::Node* unit = engine::Node::create();
    unit->setPosition(engine::Vec2(300.f, 400.f));
    layer_->addChild(unit, 736);
    CallCounter done;
    VisualExtras::addHealingEffect(unit, row.type, 0.5f, done.function());

    ASSERT_EQ(layer_->getChildrenCount(), 3u);
    // The unit was added first, yet the back glow is expected at index 0 and the front glow at
    // index 2, so the children are compared in drawing order rather than in order of creation.
    engine::RefPtr<engine::Sprite> back = static_cast<engine::Sprite*>(layer_->getChildren()[0]);
    engine::RefPtr<engine::Sprite> front = static_cast<engine::Sprite*>(layer_->getChildren()[2]);
    EXPECT_EQ(layer_->getChildren()[1], unit);
    EXPECT_EQ(back->getLocalZOrder(), 735);
    EXPECT_EQ(front->getLocalZOrder(), 737);
    EXPECT_TRUE(shows(back, std::string(row.backFrame) + "000.png"));
    EXPECT_TRUE(shows(front, std::string(row.frontFrame) + "000.png"));
    for (engine::Sprite* sprite : {back.get(), front.get()}) {
        EXPECT_EQ(sprite->getPosition(), unit->getPosition());
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.4f));
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.3f);
        EXPECT_EQ(sprite->getOpacity(), row.opacity);
    }

    // With 10 pictures this runs 19 half-picture steps and stops in the middle of the last
    // picture; the 20th step then reaches the end. Half steps keep the "still playing" check away
    // from a picture boundary, where rounding could decide the result.
    step(2 * row.frames - 1, row.dt);
    EXPECT_EQ(done.calls, 0);
    EXPECT_TRUE(layerHolds(back));
    step(1, row.dt);
    // Two sprites end here but the caller must hear of it once, so the count is 1 and not 2.
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(layerHolds(back));
    EXPECT_FALSE(layerHolds(front));
    EXPECT_TRUE(layerHolds(unit));
    step(5, row.dt);
    EXPECT_EQ(done.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Glows, HealingGlowTest,
    ::testing::Values(GlowCase{"hara", HealingType::HaraHeal, "Others/effects/heal_hara_back_",
                               "Others/effects/heal_hara_front_", 0.045f, 10, 229},
                      GlowCase{"nakamura", HealingType::NakamuraHeal, "Others/effects/heal_nakamura_back_",
                               "Others/effects/heal_nakamura_front_", 0.05f, 10, 255}),
    velmora_test::caseName<GlowCase>);

struct AuraCase {
    std::string name;
    std::function<void(engine::Node*, const engine::Vec2&, std::function<void()>)> play;
    const char* firstFrame;
    float dt;  // half a picture's time
    int frames;
    int loops;
};

class AuraTest : public EffectsTest, public ::testing::WithParamInterface<AuraCase> {};

TEST_P(AuraTest, PlaysItsLoopsJustAboveTheUnitThenRemovesItselfAndCallsDone) {
    const AuraCase& row = GetParam();
    engine::RefPtr<engine::Sprite> aura;
    bool goneWhenDone = false;
    CallCounter done;
    row.play(layer_, engine::Vec2(208.f, 448.5f), [&] {
        // The check runs inside the callback to prove the order: the aura has to leave the layer
        // before the caller is told. It reads `aura` by reference, which works because the
        // completion comes in a later frame, after `aura` has been assigned below.
        goneWhenDone = !layerHolds(aura);
        ++done.calls;
    });
    aura = static_cast<engine::Sprite*>(onlyEffect());
    ASSERT_TRUE(aura);
    EXPECT_TRUE(shows(aura, row.firstFrame));
    EXPECT_EQ(aura->getLocalZOrder(), 688);  // a unit standing there is at 687
    EXPECT_EQ(aura->getPosition(), engine::Vec2(208.f, 448.5f));
    EXPECT_EQ(aura->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    // Each picture lasts two steps, so the activation row needs 2 * 10 * 3 = 60 steps of 0.035 s,
    // or 2.1 s, and "yanki_ascension" needs 2 * 8 * 2 = 32 steps of 0.0625 s, or 2 s.
    const int ticks = 2 * row.frames * row.loops;
    step(ticks - 1, row.dt);
    EXPECT_EQ(done.calls, 0);
    EXPECT_TRUE(layerHolds(aura));
    step(1, row.dt);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(goneWhenDone);
    step(5, row.dt);
    EXPECT_EQ(done.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Auras, AuraTest,
    ::testing::Values(AuraCase{"astral_activation",
                               [](engine::Node* p, const engine::Vec2& at, std::function<void()> done) {
                                   // The key passed is "tennis", yet this row expects the
                                   // "shujinkou_aura" pictures, so the key does not name the
                                   // picture set directly.
                                   VisualExtras::createAstralActivationEffect(p, "tennis", at,
                                                                              std::move(done));
                               },
                               "Others/effects/shujinkou_aura_000.png", 0.035f, 10, 3},
                      AuraCase{"ascension",
                               [](engine::Node* p, const engine::Vec2& at, std::function<void()> done) {
                                   VisualExtras::createAscensionEffect(p, at, std::move(done), false);
                               },
                               "Others/effects/tennis_aura_000.png", 0.0625f, 5, 2},
                      AuraCase{"yanki_ascension",
                               [](engine::Node* p, const engine::Vec2& at, std::function<void()> done) {
                                   // The last argument selects the picture set: true expects
                                   // "yanki_aura" with 8 pictures, false expects "tennis_aura"
                                   // with 5.
                                   VisualExtras::createAscensionEffect(p, at, std::move(done), true);
                               },
                               "Others/effects/yanki_aura_000.png", 0.0625f, 8, 2}),
    velmora_test::caseName<AuraCase>);

struct UnshownCase {
    std::string name;
    // Starts an effect that cannot be shown (a missing picture or an unknown kind) with `done`.
    std::function<void(engine::Node* layer, engine::Node* unit, std::function<void()> done)> start;
};

class UnshownEffectTest : public EffectsTest, public ::testing::WithParamInterface<UnshownCase> {};

// A caller waiting on an effect (a student appearing, the score counting up) must not wait forever.
TEST_P(UnshownEffectTest, StillCallsDoneOnceInTheNextFrame) {
    // Emptying the cache makes later frame lookups fail, which stands for missing pictures without
    // touching an asset. It must come before the effect starts.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::Node* unit = engine::Node::create();
    layer_->addChild(unit);
    CallCounter done;
    GetParam().start(layer_, unit, done.function());
    // The completion must not run inside the starting call, so a caller can finish its own set-up
    // first.
    EXPECT_EQ(done.calls, 0);
    // The one child is the unit, so no half-built effect was left in the layer.
    EXPECT_EQ(layer_->getChildrenCount(), 1u);
    step(1);
    EXPECT_EQ(done.calls, 1);
    step(5);
    EXPECT_EQ(done.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Unshown, UnshownEffectTest,
    ::testing::Values(UnshownCase{"loot_without_its_picture",
                                  [](engine::Node* layer, engine::Node*, std::function<void()> done) {
                                      VisualExtras::lootFunction(layer, kFrom, kCounter,
                                                                 "Interface/currency/cost.png", done);
                                  }},
                      UnshownCase{"healing_without_its_frames",
                                  [](engine::Node*, engine::Node* unit, std::function<void()> done) {
                                      VisualExtras::addHealingEffect(unit, HealingType::HaraHeal, 0.f, done);
                                  }},
                      UnshownCase{"healing_of_an_unknown_kind",
                                  [](engine::Node*, engine::Node* unit, std::function<void()> done) {
                                      VisualExtras::addHealingEffect(unit, static_cast<HealingType>(7), 0.f,
                                                                     done);
                                  }},
                      UnshownCase{"activation_without_its_frames",
                                  [](engine::Node* layer, engine::Node*, std::function<void()> done) {
                                      VisualExtras::createAstralActivationEffect(layer, "umehara", kFrom,
                                                                                 done);
                                  }},
                      UnshownCase{"ascension_without_its_frames",
                                  [](engine::Node* layer, engine::Node*, std::function<void()> done) {
                                      VisualExtras::createAscensionEffect(layer, kFrom, done, false);
                                  }}),
    velmora_test::caseName<UnshownCase>);

// No step is run, so both completions must happen inside the calls themselves, unlike the
// next-frame completion of an effect that has a parent.
TEST_F(EffectsTest, AnEffectWithoutAParentCallsDoneAtOnce) {
    CallCounter done;
    VisualExtras::createAstralActivationEffect(nullptr, "umehara", kFrom, done.function());
    VisualExtras::lootFunction(nullptr, kFrom, kCounter, "Interface/currency/cost.png", done.function());
    EXPECT_EQ(done.calls, 2);
    EXPECT_TRUE(log_.has("VisualExtras: the aura 'shujinkou_aura' without a parent; nothing is shown."));
}

}  // namespace
