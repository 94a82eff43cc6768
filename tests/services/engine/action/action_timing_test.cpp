// When actions and chains of actions finish, frame by frame at 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/node.h"
#include "support/running_scene.h"

namespace {

using namespace engine;
using velmora_test::kFrame;

class ActionTimingTest : public velmora_test::RunningSceneTest {
  protected:
    // Runs `action` followed by a call on a fresh running node and returns the frame (1 = the first frame
    // after running it) in which the call ran, or 0 when it had not run after `limit` frames.
    int frameOfEnd(FiniteTimeAction* action, int limit = 200) {
        // The call captures frame by reference, so it stores the number of the step it runs in.
        // endedIn stays 0 until then, which is both the loop's stop test and the result for a
        // timeout.
        int frame = 0, endedIn = 0;
        addNode()->runAction(Sequence::create(action, CallFunc::create([&] { endedIn = frame; })));
        for (frame = 1; frame <= limit && endedIn == 0; ++frame) step();
        return endedIn;
    }
};

struct TimingCase {
    const char* name;
    // A function rather than a ready action, so that each action is made just before it is run.
    std::function<FiniteTimeAction*()> make;
    int frame;
};

TEST_F(ActionTimingTest, EachActionEndsInTheFrameItsTimeIsReached) {
    Node* other = addNode();
    // Expected frames are the duration times 60, rounded up, and at least 1, as an action first
    // steps in the frame after it is run: 0.025 s is 1.5 frames and ends in frame 2. Negative
    // times count as zero.
    const std::vector<TimingCase> cases = {
        {"call", [] { return CallFunc::create(nullptr); }, 1},
        {"delay 0.1 s", [] { return DelayTime::create(0.1f); }, 6},
        {"delay 1/60 s", [] { return DelayTime::create(kFrame); }, 1},
        {"delay 0", [] { return DelayTime::create(0.f); }, 1},
        {"negative delay", [] { return DelayTime::create(-0.4f); }, 1},
        {"delay 1.5 frames", [] { return DelayTime::create(0.025f); }, 2},
        {"move 0.5 s", [] { return MoveBy::create(0.5f, Vec2(10, 0)); }, 30},
        {"fade 0.2 s", [] { return FadeOut::create(0.2f); }, 12},
        {"three delays of 1.5 frames carry their leftover",
         [] {
             // Together 4.5 frames, so the end is in frame 5. If each delay dropped what it
             // overran by, they would take 2 frames each, 6 in all.
             return Sequence::create(DelayTime::create(0.025f), DelayTime::create(0.025f),
                                     DelayTime::create(0.025f));
         },
         5},
        {"delays with zero and negative steps between",
         [] {
             // The zero, negative and instant steps take no time, so this is 0.1 s + 0.1 s, 12
             // frames. The -0.5 s must not be taken off the total.
             return Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.f),
                                     DelayTime::create(-0.5f), CallFunc::create(nullptr),
                                     DelayTime::create(0.1f));
         },
         12},
        {"repeat of a delay", [] { return Repeat::create(DelayTime::create(0.025f), 4); }, 6},
        {"repeat of a call", [] { return Repeat::create(CallFunc::create(nullptr), 5); }, 1},
        {"spawn lasts as long as its longest part",
         [] { return Spawn::create(DelayTime::create(0.2f), DelayTime::create(0.1f), Hide::create()); }, 12},
        {"spawn of instant parts", [] { return Spawn::create(Show::create(), DelayTime::create(0.f)); }, 1},
        {"targeted delay", [other] { return TargetedAction::create(other, DelayTime::create(0.1f)); }, 6},
        {"a whole second of frame-long steps",
         [] {
             // Sixty float steps of 1/60 s let rounding errors add up, and the end still has to
             // fall in frame 60, not 61.
             std::vector<FiniteTimeAction*> steps(60, nullptr);
             for (auto& s : steps) s = DelayTime::create(kFrame);
             return Sequence::create(steps);
         },
         60},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FiniteTimeAction* action = c.make();
        // Leaves the test here, since frameOfEnd() would put a null action into a Sequence.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(frameOfEnd(action), c.frame);
    }
}

TEST_F(ActionTimingTest, ConsecutiveInstantStepsRunInOneFrameInOrder) {
    std::vector<std::string> calls;
    auto record = [&](const char* name) {
        return CallFunc::create([&calls, name] { calls.push_back(name); });
    };
    Node* node = addNode();
    node->runAction(Sequence::create(record("a"), DelayTime::create(0.f), record("b"), Hide::create(),
                                     DelayTime::create(-1.f), record("c"), DelayTime::create(0.1f),
                                     record("d")));
    EXPECT_TRUE(calls.empty()) << "an action first steps in the next frame";
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(node->isVisible());
    // One frame and five more make the 0.1 s; the steps before the delay used up none of it.
    step(5);
    EXPECT_EQ(calls.back(), "d");
}

TEST_F(ActionTimingTest, RepeatedInstantActionRunsAllRoundsInOneTick) {
    int calls = 0;
    addNode()->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    step();
    EXPECT_EQ(calls, 3);
    step(5);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTimingTest, RepeatForeverCarriesLeftoverIntoTheNextRound) {
    // 1.5 frames per round: 40 rounds in 60 frames only if no round drops the time it overran by.
    int rounds = 0;
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.025f), CallFunc::create([&] { ++rounds; }))));
    step(60);
    // 60 / 1.5 = 40. With the leftover dropped, a round would take 2 frames and only 30 would fit.
    EXPECT_EQ(rounds, 40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A round without length never uses up the frame's time, so looping until it is spent would not
// end; one round per frame is the rule.
TEST_F(ActionTimingTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    addNode()->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    step(4);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTimingTest, GlobalTimeScaleFinishesInHalfTheFrames) {
    Director::getInstance()->setTimeScale(2.f);
    // At scale 2 a frame counts as 2/60 s, so 60 frames become 30 and the 6 below become 3.
    EXPECT_EQ(frameOfEnd(DelayTime::create(1.f)), 30);
    EXPECT_EQ(frameOfEnd(MoveBy::create(0.1f, Vec2(1, 1))), 3);
}

TEST_F(ActionTimingTest, PausedNodeContinuesWithTheTimeLeft) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    node->pause();
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    node->resume();
    // One unit per frame: 30 before the pause and 29 here leave exactly one frame to go. The end
    // value is compared exactly, the ones on the way with a tolerance.
    step(29);
    EXPECT_NEAR(node->getPositionX(), 59.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, PausedLoopHoldsActionsAndResumesWithAZeroFrame) {
    Node* node = addNode();
    bool done = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { done = true; })));
    step(3);
    Director::getInstance()->pause();
    step(20);
    EXPECT_FALSE(done);
    Director::getInstance()->resume();
    step(3);  // the first frame after a resume has dt 0
    EXPECT_FALSE(done);
    // Three frames before the pause and two with time after it make five; this is the sixth.
    step();
    EXPECT_TRUE(done);
}

TEST_F(ActionTimingTest, ActionOnANodeNotRunningWaitsUntilItEnters) {
    RefPtr<Node> node(Node::create());
    bool done = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { done = true; })));
    step(20);
    EXPECT_FALSE(done);
    scene_->addChild(node);
    step(5);
    EXPECT_FALSE(done);
    step();
    EXPECT_TRUE(done);
}

TEST_F(ActionTimingTest, NodeRemovedWithoutCleanupHoldsItsActionsUntilAddedAgain) {
    Node* node = addNode();
    // The parent's reference goes with the removal; this one keeps the node alive until it is
    // added again.
    RefPtr<Node> keep(node);
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(15);
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3);
    scene_->addChild(node);
    step(15);
    EXPECT_EQ(node->getPositionX(), 30.f);
}

}  // namespace
