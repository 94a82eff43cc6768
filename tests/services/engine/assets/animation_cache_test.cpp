// Animations and the animation cache.

#include "services/engine/assets/animation_cache.h"

#include "support/sprite_assets_test.h"

namespace {

using engine::Animation;
using engine::AnimationCache;
using velmora_test::LogCapture;

class AnimationCacheTest : public velmora_test::SpriteAssetsTest {
  protected:
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        // Loaded before each test body, as threeFrames() and the tests ask for its frames by name.
        loadTestSheet();
    }
    Animation* threeFrames(float delay) {
        return Animation::createWithSpriteFrames(
            {frame("test_a.png"), frame("test_b.png"), frame("test_c.png")}, delay);
    }
};

TEST_F(AnimationCacheTest, DurationIsUnitsTimesDelay) {
    Animation* animation = threeFrames(0.2f);
    ASSERT_NE(animation, nullptr);
    // Three frames of one unit and this one of two make 5 units; at 0.2 s a unit that is 1 s.
    animation->addSpriteFrame(frame("test_a.png"), 2.f);
    EXPECT_EQ(animation->getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 5.f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.f);
    EXPECT_EQ(animation->getLoops(), 1u);
}

TEST_F(AnimationCacheTest, BadValuesKeepTheOldState) {
    Animation* animation = threeFrames(0.1f);
    LogCapture logs;
    // These four calls are refused with one log line each and change nothing, which the count of 4
    // below relies on.
    animation->setDelayPerUnit(-1.f);
    animation->setLoops(0);
    animation->addSpriteFrame(nullptr);
    animation->addSpriteFrame(frame("test_a.png"), -1.f);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_EQ(animation->getFrames().size(), 3u);
    EXPECT_EQ(logs.lines.size(), 4u);
    // A bad delay refuses the whole animation, whereas a null in the frame list is skipped and the
    // rest is kept.
    EXPECT_EQ(Animation::createWithSpriteFrames({frame("test_a.png")}, -0.1f), nullptr);
    // A missing frame from a probe is simply left out.
    EXPECT_EQ(Animation::createWithSpriteFrames({frame("test_a.png"), nullptr}, 0.1f)->getFrames().size(),
              1u);
}

TEST_F(AnimationCacheTest, NamedAnimations) {
    AnimationCache* cache = AnimationCache::getInstance();
    LogCapture logs;
    // Asking for an unknown name is a normal probe: it gives null and logs nothing. The empty log
    // is checked before the null add further down.
    EXPECT_EQ(cache->getAnimation("normal_0"), nullptr);
    EXPECT_FALSE(cache->hasAnimation("normal_0"));
    EXPECT_TRUE(logs.lines.empty());

    Animation* first = threeFrames(0.2f);
    cache->addAnimation(first, "normal_0");
    EXPECT_TRUE(cache->hasAnimation("normal_0"));
    EXPECT_EQ(cache->getAnimation("normal_0"), first);
    Animation* second = threeFrames(0.3f);
    // The same name replaces the old entry; the null add after it must leave second in place.
    cache->addAnimation(second, "normal_0");
    EXPECT_EQ(cache->getAnimation("normal_0"), second);
    cache->addAnimation(nullptr, "normal_0");
    EXPECT_EQ(cache->getAnimation("normal_0"), second);

    cache->addAnimation(first, "normal_1");
    cache->removeAnimation("normal_0");
    EXPECT_FALSE(cache->hasAnimation("normal_0"));
    EXPECT_TRUE(cache->hasAnimation("normal_1"));
    cache->removeAllAnimations();
    EXPECT_EQ(cache->getAnimationCount(), 0u);
}

}  // namespace
