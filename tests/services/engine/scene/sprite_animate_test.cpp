// Frame animations played on sprites through the frame loop.

#include <string>
#include <vector>

#include "services/engine/action/action_repeat.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/scene/sprite.h"
#include "support/sprite_assets_test.h"

namespace {

using engine::Animate;
using engine::Animation;
using engine::AnimationCache;
using engine::Sprite;
using engine::SpriteFrame;
using velmora_test::LogCapture;

// Restarts an Animate every time it finishes, handing on the time left over: a loop written by hand, to
// check that the action restarts cleanly.
class RestartingLoop : public engine::Action {
  public:
    // The loop is handed out already autoreleased, so the caller owes no release for it.
    static RestartingLoop* create(Animate* inner) {
        auto* loop = new RestartingLoop(inner);
        loop->autorelease();
        return loop;
    }
    // The base call comes first because step later restarts the inner action on target_, which
    // nothing in this class sets itself.
    void startWithTarget(engine::Node* target) override {
        Action::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    // Steps the inner action and, once it is done, restarts it within the same call. In the tests
    // below the 0.3 s animation ends on tick 18 at 1/60 s, and that very tick already shows test_a
    // again instead of a leftover test_c.
    void step(float dt) override {
        inner_->step(dt);
        if (!inner_->isDone()) return;
        // Read before the stop and the restart, because a new run has no time left over from the
        // old one.
        const double overflow = inner_->getOverflow();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Without this step the time past the end would be dropped at each restart, and the loop
        // would slowly fall behind the frame clock.
        inner_->step(float(overflow));
    }
    // Runs only when the loop as a whole is ended. The restart in step stops inner_ alone, so the
    // loop keeps its target meanwhile.
    void stop() override {
        inner_->stop();
        Action::stop();
    }

  private:
    explicit RestartingLoop(Animate* inner) : inner_(inner) {}
    // The inner action is never given to runAction itself, so this reference is what keeps it
    // alive between steps.
    engine::RefPtr<Animate> inner_;
};

// Fixture for playing the three test frames and comparing, tick by tick, what a sprite shows with
// what it should show. The tests get the shown names from nameOf and build the expected list with
// runs, so both sides are plain name lists that can be compared whole.
class AnimateTest : public velmora_test::SpriteAssetsTest {
  protected:
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        loadTestSheet();
        // Comes after loadTestSheet, since the names are looked up among the frames that sheet
        // supplies. The held references keep the three objects valid after the caches are emptied.
        for (size_t i = 0; i < 3; ++i) frames_[i] = frame(kNames[i]);
    }

    // test_a, test_b, test_c at `delay` seconds each.
    Animation* abc(float delay) {
        // Builds a new Animation on each call, so setLoops or setDelayPerUnit in one place does
        // not touch an animation made elsewhere.
        return Animation::createWithSpriteFrames({frames_[0], frames_[1], frames_[2]}, delay);
    }

    // The default picture is test_b while the animations begin with test_a, so reading test_a
    // after the first tick proves that the action changed the sprite.
    Sprite* addSprite(const char* frameName = "test_b.png") {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
        scene_->addChild(sprite);
        return sprite;
    }

    // The name of the test frame the sprite shows after each of `frames` frames.
    std::vector<std::string> shownOver(Sprite* sprite, int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the reading, so entry 0 is what the sprite shows after tick 1,
            // not its starting picture.
            step();
            shown.push_back(nameOf(sprite->getSpriteFrame()));
        }
        return shown;
    }

    // Frames are told apart by the objects loaded first, so that tests may empty the caches.
    std::string nameOf(SpriteFrame* shown) const {
        for (size_t i = 0; i < 3; ++i)
            if (frames_[i].get() == shown) return kNames[i];
        // A missing frame or an unknown object gives a name that no expected list contains, so the
        // comparison fails and prints where.
        return "?";
    }

    // What shownOver should give: each frame name for `ticks` frames, in order.
    static std::vector<std::string> runs(std::initializer_list<std::pair<const char*, int>> parts) {
        std::vector<std::string> expected;
        // For example {"test_a.png", 5}, {"test_b.png", 6} becomes eleven entries: five of the
        // first name, then six of the second.
        for (const auto& [name, ticks] : parts) expected.insert(expected.end(), size_t(ticks), name);
        return expected;
    }

    // The order matters: kNames[i] names frames_[i], and abc plays them in this order.
    static constexpr const char* kNames[3] = {"test_a.png", "test_b.png", "test_c.png"};
    engine::RefPtr<SpriteFrame> frames_[3];
};

TEST_F(AnimateTest, StepsFramesOnTheTicksTheirTimesAreReached) {
    // Ticks 1 to 5 show test_a, 6 to 11 test_b and 12 to 20 test_c. The run ends on tick 18, so
    // the last three of the nine test_c entries check that the picture stays from the end onwards.
    Sprite* sprite = addSprite();
    Animate* animate = Animate::create(abc(0.1f));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(animate);
    // 0.1 s is six frames at 1/60 s: frame n shows from tick 6n, and the last step keeps the last frame.
    EXPECT_EQ(shownOver(sprite, 20), runs({{"test_a.png", 5}, {"test_b.png", 6}, {"test_c.png", 9}}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// Plays the same animation with a loop count, under RepeatForever and under RestartingLoop. The
// endless two must agree on each tick, and the counted one must agree with them until its second
// loop ends.
TEST_F(AnimateTest, LoopsOfTheAnimationAndRepeatForever) {
    Animation* twice = abc(0.1f);
    twice->setLoops(2);
    Sprite* looped = addSprite();
    looped->runAction(Animate::create(twice));
    Sprite* forever = addSprite();
    forever->runAction(engine::RepeatForever::create(Animate::create(abc(0.1f))));
    Sprite* byHand = addSprite();
    byHand->runAction(RestartingLoop::create(Animate::create(abc(0.1f))));

    // The first test_a run has five ticks because no entry records time zero. Later ones have the
    // full six, as a restart falls on a tick that is itself recorded.
    const std::vector<std::string> cycle = runs({{"test_a.png", 6}, {"test_b.png", 6}, {"test_c.png", 6}});
    std::vector<std::string> looping = runs({{"test_a.png", 5}, {"test_b.png", 6}, {"test_c.png", 6}});
    looping.insert(looping.end(), cycle.begin(), cycle.end());
    // The list now covers 17 + 18 + 6 = 41 ticks, which runs into the third cycle and so past the
    // end of the two counted loops.
    looping.insert(looping.end(), cycle.begin(), cycle.begin() + 6);

    std::vector<std::string> shownLooped, shownForever, shownByHand;
    for (int i = 0; i < int(looping.size()); ++i) {
        // One step serves all three sprites. Calling shownOver for each in turn would advance the
        // others too and shift their lists.
        step();
        shownLooped.push_back(nameOf(looped->getSpriteFrame()));
        shownForever.push_back(nameOf(forever->getSpriteFrame()));
        shownByHand.push_back(nameOf(byHand->getSpriteFrame()));
    }
    EXPECT_EQ(shownForever, looping);
    EXPECT_EQ(shownByHand, looping);
    // Two loops end on the last frame.
    std::vector<std::string> two(looping.begin(), looping.begin() + 35);
    // Up to tick 35 the counted loops match the endless ones. Tick 36 is 0.6 s, the end of loop
    // two, so ticks 36 to 41 hold test_c where the endless loops show test_a.
    two.insert(two.end(), 6, "test_c.png");
    EXPECT_EQ(shownLooped, two);
}

// Two sprites share one animation but start from different pictures, so each action has to
// remember the picture of its own sprite.
TEST_F(AnimateTest, RestoresTheFrameShownBefore) {
    Animation* animation = abc(0.1f);
    animation->setRestoreOriginalFrame(true);
    Sprite* finished = addSprite("test_b.png");
    finished->runAction(Animate::create(animation));
    Sprite* stopped = addSprite("test_a.png");
    stopped->runAction(Animate::create(animation));
    // test_c shows from tick 12, so after 13 ticks both actions are in their last frame but not
    // yet finished.
    step(13);
    EXPECT_EQ(finished->getSpriteFrame(), frame("test_c.png"));
    // Stopping half-way must put the old picture back just as finishing does.
    stopped->stopAllActions();
    EXPECT_EQ(stopped->getSpriteFrame(), frame("test_a.png"));
    // 13 + 5 = 18 ticks make 0.3 s, so the animation finishes here and the sprite returns to
    // test_b.
    step(5);
    EXPECT_EQ(finished->getSpriteFrame(), frame("test_b.png"));
    // Going back to the old frame must also bring back its size; 100 x 20 belongs to test_b.
    EXPECT_EQ(finished->getContentSize(), engine::Size(100, 20));
}

TEST_F(AnimateTest, CachedDelayChangesAffectOnlyNewActions) {
    AnimationCache::getInstance()->addAnimation(abc(0.1f), "student_aura");
    Animation* cached = AnimationCache::getInstance()->getAnimation("student_aura");
    Sprite* early = addSprite();
    early->runAction(Animate::create(cached));
    // Changes the cached object itself, which the early action was created from and the late one
    // is about to be.
    cached->setDelayPerUnit(0.2f);
    Sprite* late = addSprite();
    late->runAction(Animate::create(cached));
    // Emptying the caches leaves running animations alone.
    AnimationCache::getInstance()->removeAllAnimations();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();

    std::vector<std::string> earlyShown, lateShown;
    // 36 ticks are 0.6 s, exactly the length of the slower animation, so both actions have ended
    // by the last entry.
    for (int i = 0; i < 36; ++i) {
        step();
        earlyShown.push_back(nameOf(early->getSpriteFrame()));
        lateShown.push_back(nameOf(late->getSpriteFrame()));
    }
    // The early action keeps 0.1 s a frame and ends on tick 18; its 25 entries of test_c run from
    // tick 12 to tick 36.
    EXPECT_EQ(earlyShown, runs({{"test_a.png", 5}, {"test_b.png", 6}, {"test_c.png", 25}}));
    // 0.2 s is twelve ticks, so test_b begins on tick 12 and test_c on tick 24, which leaves 13
    // entries up to tick 36.
    EXPECT_EQ(lateShown, runs({{"test_a.png", 11}, {"test_b.png", 12}, {"test_c.png", 13}}));
    EXPECT_EQ(early->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(late->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RefusesAnimationsWithoutFramesAndNonSprites) {
    LogCapture logs;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // An animation that exists but holds no frames is refused in the same way as a null one.
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    engine::Node* node = addNode();
    node->runAction(Animate::create(abc(0.1f)));
    // 18 ticks cover the whole 0.3 s, so an action that can show nothing on a plain node must
    // still be gone by then.
    step(18);
    EXPECT_TRUE(logs.contains("not a Sprite"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LargeStepsSkipToTheRightFrame) {
    Sprite* sprite = addSprite();
    sprite->runAction(Animate::create(abc(0.1f)));
    // 0.15 s lies between 0.1 and 0.2, so test_a is passed over at once. The next step makes 0.25
    // s, which falls in the time of test_c.
    step(1, 0.15f);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("test_b.png"));
    step(1, 0.1f);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("test_c.png"));
}

}  // namespace
