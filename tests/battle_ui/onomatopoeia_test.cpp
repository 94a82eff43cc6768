// The comic sound pictures: each kind's picture and look, scattering, drawing order, and the per-language
// sheets holding every picture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle_ui/visual_extras.h"
#include "effects_fixture.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/ref.h"
#include "support/case_name.h"

namespace {

// One row for each kind: the expected picture, the look's own scale, the lengths of its three
// phases, and whether it lands off the point.
struct KindCase {
    std::string name;
    Onomatopoeia kind;
    std::string picture;
    float scale;
    // Ticks of 0.05 s: every time of every look is a multiple of it.
    int fadeInTicks;
    int holdTicks;
    int fadeOutTicks;
    bool scattered;
};

// Stepping by this same amount puts phase ends exactly on frames, so values can be checked at the
// boundaries without tolerance for time.
constexpr float kTick = 0.05f;
const engine::Vec2 kPoint(300.f, 500.f);
constexpr float kCallerScale = 2.f;

class OnomatopoeiaKindTest : public EffectsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(OnomatopoeiaKindTest, GrowsInHoldsAndFadesOutInItsLook) {
    const KindCase& row = GetParam();
    VisualExtras::addOnomatopoeia(layer_, row.kind, kPoint, kCallerScale, true);
    // The reference keeps the picture valid after the layer drops it, which the last check needs
    // in order to compare its address.
    engine::RefPtr<engine::Sprite> picture = static_cast<engine::Sprite*>(onlyEffect());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(shows(picture, "Onomatopoeia/" + row.picture));
    EXPECT_EQ(picture->getOpacity(), 0);
    // It starts at half the look's own scale and grows to that scale times the caller's. With a
    // caller scale of 2, a plain picture goes from 0.5 to 2 and a scattered one from 0.35 to 1.4.
    EXPECT_FLOAT_EQ(picture->getScale(), row.scale / 2.f);

    // Pictures are placed 30 points above the given point, here at (300, 530). Scattering moves
    // each axis by 25 to 49 points either way, so x falls in 251 to 275 or 325 to 349, and the
    // picture never covers the centre exactly.
    const engine::Vec2 offset = picture->getPosition() - (kPoint + engine::Vec2(0.f, 30.f));
    if (row.scattered) {
        for (float axis : {offset.x, offset.y}) {
            EXPECT_GE(std::fabs(axis), 25.f);
            EXPECT_LE(std::fabs(axis), 49.f);
        }
    } else {
        EXPECT_EQ(offset, engine::Vec2());
    }

    step(row.fadeInTicks, kTick);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_FLOAT_EQ(picture->getScale(), row.scale * kCallerScale);
    step(row.holdTicks, kTick);
    EXPECT_EQ(picture->getOpacity(), 255);
    // Stops one tick before the end, when the picture must still be in the layer. With a fade out
    // of a single tick this steps no frames, so the picture is still fully opaque and the opacity
    // check is skipped.
    step(row.fadeOutTicks - 1, kTick);
    EXPECT_TRUE(layerHolds(picture));
    if (row.fadeOutTicks > 1) {
        EXPECT_LT(picture->getOpacity(), 255);
    }
    step(1, kTick);
    EXPECT_FALSE(layerHolds(picture));
}

// The common look: full scale, no scattering, and phases of 0.15, 0.1 and 0.15 s, which make 0.4 s
// in all.
KindCase plain(const char* name, Onomatopoeia kind, const char* picture) {
    return {name, kind, picture, 1.f, 3, 2, 3, false};
}
// The same times as the plain look, but at 0.7 of the scale and thrown off the point.
KindCase scattered(const char* name, Onomatopoeia kind, const char* picture) {
    return {name, kind, picture, 0.7f, 3, 2, 3, true};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OnomatopoeiaKindTest,
    ::testing::Values(
        plain("shujinkou_attack", Onomatopoeia::ShujinkouAttack, "student_shujinkou_attack.png"),
        plain("shujinkou_skill", Onomatopoeia::ShujinkouSkill, "student_shujinkou_attack.png.png"),
        plain("umehara_attack", Onomatopoeia::UmeharaAttack, "student_umehara_attack.png"),
        scattered("umehara_skill", Onomatopoeia::UmeharaSkill, "student_umehara_attack.png"),
        plain("tennis_attack", Onomatopoeia::TennisAttack, "student_tennis_attack.png"),
        plain("tennis_skill", Onomatopoeia::TennisSkill, "student_tennis_attack.png"),
        plain("cute_attack", Onomatopoeia::CuteAttack, "student_cute_attack.png"),
        scattered("cute_skill", Onomatopoeia::CuteSkill, "student_cute_attack.png"),
        plain("hara_attack", Onomatopoeia::HaraAttack, "student_hara_attack.png"),
        plain("hara_skill", Onomatopoeia::HaraSkill, "student_hara_attack.png"),
        plain("yanki_attack", Onomatopoeia::YankiAttack, "student_yanki_attack.png"),
        KindCase{"yanki_skill_quick", Onomatopoeia::YankiSkill, "student_yanki_attack.png", 1.f, 1, 2, 3,
                 false},
        plain("tsundere_attack", Onomatopoeia::TsundereAttack, "student_tsundere_attack.png"),
        scattered("tsundere_skill", Onomatopoeia::TsundereSkill, "student_tsundere_attack.png"),
        plain("suibu_attack", Onomatopoeia::SuibuAttack, "student_suibu_attack.png"),
        KindCase{"suibu_skill_big", Onomatopoeia::SuibuSkill, "student_suibu_attack.png", 1.5f, 2, 12, 6,
                 false},
        KindCase{"miriota_attack_quick", Onomatopoeia::MiriotaAttack, "student_miriota_attack.png", 1.f, 1, 2,
                 1, false},
        plain("miriota_skill", Onomatopoeia::MiriotaSkill, "student_miriota_attack.png"),
        plain("zombie_appeared", Onomatopoeia::ZombieAppeared, "zombie_appeared.png"),
        plain("zombie_killed", Onomatopoeia::ZombieKilled, "zombie_killed.png"),
        plain("ouendan_attack", Onomatopoeia::OuendanAttack, "zombie_ouendan_attack.png")),
    velmora_test::caseName<KindCase>);

TEST_F(EffectsTest, AValueOutsideTheKindsShowsNothing) {
    // Kinds run from 1 to 21, so these are the values just outside both ends and a negative one.
    // Each must leave a message in the log and add no node.
    for (int value : {0, 22, -1}) {
        VisualExtras::addOnomatopoeia(layer_, static_cast<Onomatopoeia>(value), kPoint, 1.f, true);
        EXPECT_TRUE(log_.has("VisualExtras: there is no onomatopoeia " + std::to_string(value) +
                             "; nothing is shown."));
    }
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, AnOnomatopoeiaNotOnTopIsDrawnAmongTheUnits) {
    VisualExtras::addOnomatopoeia(layer_, Onomatopoeia::ZombieKilled, kPoint, 1.f, true);
    VisualExtras::addOnomatopoeia(layer_, Onomatopoeia::ZombieKilled, kPoint, 1.f, false);
    ASSERT_EQ(layer_->getChildrenCount(), 2u);
    // Both pictures have the same kind, point and scale, so the last argument alone accounts for
    // their different drawing orders.
    EXPECT_EQ(layer_->getChildren()[0]->getLocalZOrder(), 955);
    EXPECT_EQ(layer_->getChildren()[1]->getLocalZOrder(), 1136);
}

TEST_F(EffectsTest, ScatteredPicturesLandOnEverySideOfThePoint) {
    bool left = false, right = false, below = false, above = false;
    // No frame runs in the loop, so earlier pictures stay in the layer and the newest is read from
    // the back of the list. Each offset is at least 25 points on both axes, so every picture
    // counts towards one horizontal and one vertical side.
    for (int i = 0; i < 40; ++i) {
        VisualExtras::addOnomatopoeia(layer_, Onomatopoeia::CuteSkill, kPoint, 1.f, true);
        const engine::Vec2 offset =
            layer_->getChildren().back()->getPosition() - (kPoint + engine::Vec2(0.f, 30.f));
        left |= offset.x < 0.f;
        right |= offset.x > 0.f;
        below |= offset.y < 0.f;
        above |= offset.y > 0.f;
    }
    EXPECT_TRUE(left && right && below && above);
}

// The battle loads only its language's sheet, so every language must hold every picture.
TEST_F(EffectsTest, EveryLanguageSheetHoldsEveryPicture) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* code : {"en", "ja", "zh-Hans", "zh-Hant", "es"}) {
        // Drops all frames first, including the English sheet loaded by the fixture. Otherwise a
        // picture missing from one language could be found in a sheet loaded earlier.
        cache->removeSpriteFrames();
        const std::string sheet = std::string("spritemaps/") + code + "-OnomatopoeiaSpriteMap-0001.plist";
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet)) << sheet;
        for (int value = 1; value <= 21; ++value) {
            OnomatopoeiaLook look;
            // The picture's name comes from the look table itself, so a kind given a new picture
            // is checked in all five languages without a change here. The upper bound of 21 must
            // follow when a kind is added.
            ASSERT_TRUE(onomatopoeiaLook(static_cast<Onomatopoeia>(value), look));
            EXPECT_TRUE(frame("Onomatopoeia/" + look.picture)) << code << " " << look.picture;
        }
    }
}

}  // namespace
