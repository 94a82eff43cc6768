// Starting, stopping, tags, kept actions, and actions that remove or free their own node.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/action/action_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "support/running_scene.h"

namespace {

using namespace engine;

// Counts how often it is started and stopped, and how it ended.
class ProbeAction : public ActionInterval {
  public:
    static ProbeAction* create(float duration) { return createWithInit<ProbeAction>(duration); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void stop() override {
        ++stops;
        // Read before the base stop() runs, so it shows the state in which the action entered
        // stop(). Each stop overwrites it.
        endedCompleted = wasCompleted();
        ActionInterval::stop();
    }
    int starts = 0;
    int stops = 0;
    bool endedCompleted = false;

  protected:
    ProbeAction() = default;
    bool init(float duration) { return initWithDuration(duration); }
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};

// A node that says when it is destroyed.
class MortalNode : public Node {
  public:
    static MortalNode* create(bool* destroyed) { return createWithInit<MortalNode>(destroyed); }
    // Writes through the caller's pointer, so the bool has to outlive the node.
    ~MortalNode() override { *destroyed_ = true; }

  protected:
    MortalNode() = default;
    bool init(bool* destroyed) {
        destroyed_ = destroyed;
        return true;
    }
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

  private:
    bool* destroyed_ = nullptr;
};

class ActionLifecycleTest : public velmora_test::RunningSceneTest {};

// The RefPtrs keep both counters readable after the node has let go of the probes.
TEST_F(ActionLifecycleTest, StopIsCalledOnceAndTellsFinishedFromCancelled) {
    Node* node = addNode();
    RefPtr<ProbeAction> finishes(ProbeAction::create(0.1f));
    RefPtr<ProbeAction> cancelled(ProbeAction::create(1.f));
    node->runAction(finishes);
    node->runAction(cancelled);
    // Ten frames are about 0.17 s: past the 0.1 s probe, well short of the 1 s one.
    step(10);
    EXPECT_EQ(finishes->stops, 1);
    EXPECT_TRUE(finishes->endedCompleted);
    node->stopAction(cancelled);
    // A second stop must do nothing, so stops stays 1. The 60 frames below cover the whole second
    // the probe would have needed.
    node->stopAction(cancelled);
    node->stopAllActions();
    step(60);
    EXPECT_EQ(cancelled->stops, 1);
    EXPECT_FALSE(cancelled->endedCompleted);
}

TEST_F(ActionLifecycleTest, StoppingACompositeStopsTheRunningPartOnce) {
    Node* node = addNode();
    RefPtr<ProbeAction> first(ProbeAction::create(0.1f));
    RefPtr<ProbeAction> second(ProbeAction::create(0.5f));
    RefPtr<ProbeAction> never(ProbeAction::create(0.5f));
    Action* sequence =
        node->runAction(Sequence::create(first.get(), Spawn::create(second.get()), never.get()));
    // Twelve frames are 0.2 s: the first part ended at 0.1 s, the second is 0.1 s into its 0.5 s,
    // and the third is not reached. The stop has to travel through the Sequence and the Spawn to
    // the second.
    step(12);
    node->stopAction(sequence);
    EXPECT_EQ(first->stops, 1);
    EXPECT_TRUE(first->endedCompleted);
    EXPECT_EQ(second->stops, 1);
    EXPECT_FALSE(second->endedCompleted);
    EXPECT_EQ(never->starts, 0);
    EXPECT_EQ(never->stops, 0);
}

TEST_F(ActionLifecycleTest, TagsCountAndStopSelectively) {
    Node* node = addNode();
    // Ten seconds each, so none ends by itself and the counts change through the calls below
    // alone.
    for (int tag : {2000, 2000, 5, Action::kInvalidTag}) node->runAction(DelayTime::create(10))->setTag(tag);
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(2000), 2u);
    ASSERT_NE(node->getActionByTag(5), nullptr);
    node->stopActionByTag(2000);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(2000), 1u);
    node->runAction(DelayTime::create(10))->setTag(2000);
    node->stopAllActionsByTag(2000);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(2000), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // One running action does carry kInvalidTag, yet this must not find it.
    node->stopActionByTag(Action::kInvalidTag);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "the invalid tag names no action";
    step();
    EXPECT_EQ(node->getActionByTag(2000), nullptr);
}

TEST_F(ActionLifecycleTest, KeptActionRunAgainRestartsFromTheCurrentState) {
    Node* node = addNode();
    int calls = 0;
    RefPtr<Action> attack(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })));
    node->runAction(attack);
    step(6);
    EXPECT_EQ(node->getPositionX(), 10.f);
    node->runAction(attack);
    step(6);
    EXPECT_EQ(node->getPositionX(), 20.f);
    EXPECT_EQ(calls, 2);
    // Run again while running: restarted, not run twice side by side.
    node->runAction(attack);
    // Half of the six frames moves the node from 20 to 25; the restart takes 25 as its start and
    // adds the full 10, giving 35. The interrupted run never got to its call, so calls is 3, not
    // 4.
    step(3);
    node->runAction(attack);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(6);
    EXPECT_NEAR(node->getPositionX(), 35.f, 1e-3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionLifecycleTest, KeptActionRunOnAnotherNodeMovesThere) {
    Node* first = addNode();
    Node* second = addNode();
    RefPtr<ProbeAction> probe(ProbeAction::create(1.f));
    first->runAction(probe);
    step(3);
    // Running it on a second node stops it on the first, which is stop 1; its natural end a second
    // later is stop 2.
    second->runAction(probe);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(second->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(probe->stops, 1);
    step(60);
    EXPECT_EQ(probe->stops, 2);
    EXPECT_TRUE(probe->endedCompleted);
}

TEST_F(ActionLifecycleTest, CallAfterRemoveSelfStillRunsAndTheNodeIsCleanedUp) {
    bool destroyed = false;
    MortalNode* node = MortalNode::create(&destroyed);
    scene_->addChild(node);
    // Starts as the opposite of the expected value, so a false can come from the call alone.
    bool parentWhenCalled = true;
    bool scheduleFired = false;
    node->scheduleOnce([&](float) { scheduleFired = true; }, 0.5f, "later");
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] {
                                         parentWhenCalled = node->getParent() != nullptr;
                                     })));
    // Never ends by itself, so the node can go away only if the clean-up stops it.
    node->runAction(RepeatForever::create(RotateBy::create(0.2f, 30)));
    step(6);
    EXPECT_FALSE(parentWhenCalled) << "the call after the removal ran, in the same frame";
    step(60);
    EXPECT_TRUE(destroyed) << "its actions were stopped, so nothing kept it";
    EXPECT_FALSE(scheduleFired);
}

// An instant step still runs in the frame of the removal; a delay needs a later frame, and by then
// the clean-up has stopped the sequence.
TEST_F(ActionLifecycleTest, StepsAfterRemoveSelfThatNeedTimeDoNotRun) {
    Node* node = addNode();
    bool late = false;
    node->runAction(Sequence::create(RemoveSelf::create(), DelayTime::create(0.1f),
                                     CallFunc::create([&] { late = true; })));
    step(30);
    EXPECT_FALSE(late);
}

TEST_F(ActionLifecycleTest, RemoveSelfWithoutCleanupKeepsTheRestForLater) {
    Node* node = addNode();
    RefPtr<Node> keep(node);
    bool late = false;
    node->runAction(Sequence::create(RemoveSelf::create(false), DelayTime::create(0.1f),
                                     CallFunc::create([&] { late = true; })));
    step(30);
    EXPECT_FALSE(late);
    scene_->addChild(node);
    // Six frames are the whole 0.1 s delay, so the 30 frames outside the scene took nothing off
    // it.
    step(6);
    EXPECT_TRUE(late);
}

// The clean-up must see that the node has a parent again and leave its actions alone, or the delay
// and the last call would be lost.
TEST_F(ActionLifecycleTest, NodeReaddedRightAfterRemoveSelfIsNotCleanedUp) {
    Node* node = addNode();
    Node* other = addNode();
    bool late = false;
    node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { other->addChild(node); }),
                                     DelayTime::create(0.1f), CallFunc::create([&] { late = true; })));
    step(7);
    EXPECT_EQ(node->getParent(), other);
    EXPECT_TRUE(late);
}

// The node and its actions go away while its own sequence is in the middle of a step, so the
// sequence has to notice the stop when the call returns.
TEST_F(ActionLifecycleTest, CallThatRemovesItsNodeWithCleanupEndsTheSequenceSafely) {
    bool destroyed = false;
    MortalNode* node = MortalNode::create(&destroyed);
    scene_->addChild(node);
    bool after = false;
    node->runAction(Sequence::create(CallFunc::create([&] { node->removeFromParent(); }),
                                     CallFunc::create([&] { after = true; })));
    node->runAction(MoveBy::create(1, Vec2(5, 5)));
    step();
    EXPECT_FALSE(after) << "clean-up stopped the sequence";
    EXPECT_TRUE(destroyed);
    step(5);
}

TEST_F(ActionLifecycleTest, CallThatStopsItsOwnSequenceEndsIt) {
    Node* node = addNode();
    int after = 0;
    // Zero length, so it would start in the first frame if the sequence went on.
    RefPtr<ProbeAction> probe(ProbeAction::create(0.f));
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; }), probe.get()));
    step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(probe->starts, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLifecycleTest, CallThatRestartsItsOwnSequenceRunsItFromTheNextFrame) {
    Node* node = addNode();
    int first = 0, second = 0;
    // Declared first because the lambda captures it by reference and reads it when called.
    RefPtr<Action> loop;
    loop = Sequence::create(CallFunc::create([&] {
                                if (++first < 3) node->runAction(loop);
                            }),
                            CallFunc::create([&] { ++second; }));
    node->runAction(loop);
    step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "the restart took over; the old run did not go on";
    // Frames 1 and 2 restart the sequence before its second call; in frame 3 first reaches 3, no
    // restart is made, and second becomes 1.
    step(5);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
    node->stopAllActions();
    loop = nullptr;
}

TEST_F(ActionLifecycleTest, ActionsRunDuringAPassWaitForTheNextFrame) {
    Node* node = addNode();
    Node* other = addNode();
    int calls = 0;
    // The inner action is started while a pass is under way and must not join it.
    node->runAction(CallFunc::create([&] { other->runAction(CallFunc::create([&] { ++calls; })); }));
    step();
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
}

}  // namespace
