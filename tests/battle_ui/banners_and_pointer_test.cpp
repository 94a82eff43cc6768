// Skill-name banners and the tutorial's looping pointer.

#include <gtest/gtest.h>

#include <string>

#include "battle_ui/visual_extras.h"
#include "effects_fixture.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/ref.h"
#include "support/case_name.h"

namespace {

// The cast is unchecked, so use this just for children known to be sprites. In a skill banner
// index 0 is the background and index 1 the skill's picture.
engine::Sprite* child(const engine::Node* container, size_t index) {
    return static_cast<engine::Sprite*>(container->getChildren().at(index));
}

// The banner starts at a quarter of its size on the given point and is at (320, 658) with scale 2
// after 3 ticks of 0.02 s. It is still opaque after 33 ticks (0.66 s), is fading at 36 (0.72 s)
// and leaves the layer on the 38th (0.76 s).
TEST_F(EffectsTest, ASmallSkillBannerFliesUpGrownHoldsAndFadesAsOne) {
    VisualExtras::addSmallSkillText(layer_, engine::Vec2(150.f, 400.f), "tennis");
    // Holding a reference keeps the banner alive once the layer has let go of it, so the last
    // checks can still name it.
    engine::RefPtr<engine::Node> banner = onlyEffect();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->getChildrenCount(), 2u);
    EXPECT_TRUE(shows(child(banner, 0), "Others/skills/big_background.png"));
    EXPECT_EQ(child(banner, 0)->getAnchorPoint(), engine::Vec2(0.5f, 0.525f));
    EXPECT_TRUE(shows(child(banner, 1), "Others/skills/tennis.png"));
    EXPECT_EQ(child(banner, 1)->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(banner->getLocalZOrder(), 1136);
    EXPECT_EQ(banner->getPosition(), engine::Vec2(150.f, 400.f));
    EXPECT_FLOAT_EQ(banner->getScale(), 0.25f);

    const float dt = 0.02f;
    step(3, dt);
    expectNear(banner->getPosition(), engine::Vec2(320.f, 658.f));
    EXPECT_FLOAT_EQ(banner->getScale(), 2.f);
    step(30, dt);
    EXPECT_EQ(child(banner, 1)->getDisplayedOpacity(), 255);
    step(3, dt);
    EXPECT_LT(child(banner, 0)->getDisplayedOpacity(), 255);
    // Background and picture have to fade in step, so that neither outlasts the other.
    EXPECT_EQ(child(banner, 0)->getDisplayedOpacity(), child(banner, 1)->getDisplayedOpacity());
    step(1, dt);
    EXPECT_TRUE(layerHolds(banner));
    step(1, dt);
    EXPECT_FALSE(layerHolds(banner));
}

// The background turns 100 degrees a second: 20 at 0.2 s and 95 at 0.95 s. The banner reaches
// scale 2 in the first 0.2 s, is fading by 0.6 s and is removed on the 20th tick, at 1 s.
TEST_F(EffectsTest, ABigSkillBannerBurstsFromTheCentreWithItsBackgroundTurning) {
    VisualExtras::addBigSkillText(layer_, "shujinkou");
    engine::RefPtr<engine::Node> banner = onlyEffect();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(shows(child(banner, 1), "Others/skills/shujinkou.png"));
    EXPECT_EQ(banner->getPosition(), engine::Vec2(320.f, 568.f));
    EXPECT_FLOAT_EQ(banner->getScale(), 0.1f);
    EXPECT_EQ(banner->getLocalZOrder(), 1136);

    const float dt = 0.05f;
    step(4, dt);
    EXPECT_FLOAT_EQ(banner->getScale(), 2.f);
    EXPECT_NEAR(child(banner, 0)->getRotation(), 20.f, 0.01f);
    EXPECT_EQ(child(banner, 1)->getDisplayedOpacity(), 255);
    step(8, dt);
    EXPECT_LT(child(banner, 1)->getDisplayedOpacity(), 255);
    step(7, dt);
    EXPECT_TRUE(layerHolds(banner));
    EXPECT_NEAR(child(banner, 0)->getRotation(), 95.f, 0.01f);
    step(1, dt);
    EXPECT_FALSE(layerHolds(banner));
    // These values are read after the removal, which the held reference allows: the growth ends at
    // 5 and the fade at 0.
    EXPECT_NEAR(banner->getScale(), 5.f, 0.001f);
    EXPECT_EQ(child(banner, 1)->getDisplayedOpacity(), 0);
}

TEST_F(EffectsTest, TheTeachersLaunchBannerShowsItsOwnPictureOnlyWhenBig) {
    // The small banner has no such exception: it looks for a skill frame of that name, which there is not.
    VisualExtras::addSmallSkillText(layer_, engine::Vec2(100.f, 100.f), "funatsu_launch");
    // With the layer empty here, the banner found below can only be the big one.
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    VisualExtras::addBigSkillText(layer_, "funatsu_launch");
    engine::Node* banner = onlyEffect();
    ASSERT_TRUE(banner);
    engine::Texture2D* picture =
        engine::TextureCache::getInstance()->getTextureForKey("images/funatsu_launch.png");
    // Without this check a missing picture could compare null with null below and pass.
    ASSERT_TRUE(picture);
    EXPECT_EQ(child(banner, 1)->getTexture(), picture);
}

// A missing picture must leave the layer empty, not a background with nothing on it.
TEST_F(EffectsTest, ABannerWithoutItsPictureIsNotShown) {
    VisualExtras::addSmallSkillText(layer_, engine::Vec2(), "no_such_skill");
    VisualExtras::addBigSkillText(layer_, "no_such_skill");
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

struct DirectionCase {
    std::string name;
    // A plain int, so that the table can also hold values outside the four directions: 4 and -1
    // both give no turn.
    int value;
    float degrees;
};

class PointerDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(PointerDirectionTest, TurnsThePointer) {
    EXPECT_FLOAT_EQ(rotationValue(static_cast<TutorialPointDirection>(GetParam().value)), GetParam().degrees);
}

// Left is -90 and not 270, so a turn from left to up passes through -45 instead of going the long
// way round.
INSTANTIATE_TEST_SUITE_P(Directions, PointerDirectionTest,
                         ::testing::Values(DirectionCase{"up", 0, 0.f}, DirectionCase{"right", 1, 90.f},
                                           DirectionCase{"down", 2, 180.f}, DirectionCase{"left", 3, -90.f},
                                           DirectionCase{"beyond", 4, 0.f},
                                           DirectionCase{"negative", -1, 0.f}),
                         velmora_test::caseName<DirectionCase>);

// One round takes 80 ticks of 0.05 s, and the 81st belongs to the next. The pointer is created
// without a parent, so the caller has to add it to a layer before it is shown.
TEST_F(EffectsTest, TheDragPointerFadesInMovesTurningAndStartsAgain) {
    const engine::Vec2 from(50.f, 150.f), to(320.f, 336.f);
    engine::RefPtr<engine::Sprite> pointer =
        VisualExtras::createDragGesture(from, TutorialPointDirection::Left, to, TutorialPointDirection::Up);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->getParent(), nullptr);
    EXPECT_TRUE(shows(pointer, "Interface/tutorial_point.png"));
    // A sprite turns about its anchor, so the middle of the picture's top edge stays on the point
    // while the pointer rotates.
    EXPECT_EQ(pointer->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    EXPECT_FLOAT_EQ(pointer->getScale(), 0.7f);
    layer_->addChild(pointer);

    const float dt = 0.05f;
    step(10, dt);  // 0.5 s: faded in at the start, turned left
    EXPECT_EQ(pointer->getOpacity(), 255);
    EXPECT_EQ(pointer->getPosition(), from);
    EXPECT_FLOAT_EQ(pointer->getRotation(), -90.f);
    step(30, dt);  // 2.0 s: half-way, half-turned
    // The middle of (50, 150) and (320, 336) is (185, 243).
    expectNear(pointer->getPosition(), (from + to) * 0.5f);
    EXPECT_NEAR(pointer->getRotation(), -45.f, 0.01f);
    step(10, dt);  // 2.5 s: arrived, pointing up
    expectNear(pointer->getPosition(), to);
    EXPECT_NEAR(pointer->getRotation(), 0.f, 0.01f);
    step(30, dt);  // 4.0 s: faded out
    EXPECT_EQ(pointer->getOpacity(), 0);
    step(1, dt);  // the next round starts back at the start
    EXPECT_EQ(pointer->getPosition(), from);
    EXPECT_FLOAT_EQ(pointer->getRotation(), -90.f);
    // The new fade-in has had a single tick, so the check asks for more than 0 and not for 255.
    EXPECT_GT(pointer->getOpacity(), 0);
}

// A tap stays on its point and shows the press by shrinking from 0.7 to 0.6. Its round is 64 ticks
// of 0.05 s, shorter than the drag's.
TEST_F(EffectsTest, TheTapPointerPressesDownAndStartsAgain) {
    const engine::Vec2 point(500.f, 100.f);
    engine::RefPtr<engine::Sprite> pointer =
        VisualExtras::createTapGesture(point, TutorialPointDirection::Down);
    ASSERT_TRUE(pointer);
    layer_->addChild(pointer);

    const float dt = 0.05f;
    step(10, dt);  // 0.5 s
    EXPECT_EQ(pointer->getOpacity(), 255);
    EXPECT_EQ(pointer->getPosition(), point);
    EXPECT_FLOAT_EQ(pointer->getRotation(), 180.f);
    EXPECT_FLOAT_EQ(pointer->getScale(), 0.7f);
    step(24, dt);  // 1.7 s: pressed
    EXPECT_FLOAT_EQ(pointer->getScale(), 0.6f);
    step(30, dt);  // 3.2 s: faded out
    EXPECT_EQ(pointer->getOpacity(), 0);
    step(1, dt);
    EXPECT_FLOAT_EQ(pointer->getScale(), 0.7f);
    // A pointer that stopped after one round would still be at opacity 0 here.
    EXPECT_GT(pointer->getOpacity(), 0);
}

}  // namespace
