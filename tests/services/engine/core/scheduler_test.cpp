// The scheduler inside the frame loop: order, timing, time scale and pause.

#include "services/engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/core/director.h"
#include "support/running_scene.h"

namespace {

using namespace engine;
using velmora_test::kFrame;

class SchedulerTest : public velmora_test::RunningSceneTest {
  protected:
    Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
    // A timer on `target` that appends `name` to `calls` every frame.
    void everyFrame(const void* target, const std::string& name) {
        scheduler().schedule([this, name](float) { calls.push_back(name); }, target, name,
                             TimerOptions{0.f, Scheduler::kRepeatForever, 0.f, false, false});
    }
    std::vector<std::string> calls;
    int a = 0, b = 0;  // addresses used as targets
};

TEST_F(SchedulerTest, UpdatesRunBeforeTimersEachInRegistrationOrder) {
    everyFrame(&a, "timer 1");
    scheduler().scheduleUpdate([this](float) { calls.push_back("update 1"); }, &b);
    everyFrame(&b, "timer 2");
    scheduler().scheduleUpdate([this](float) { calls.push_back("update 2"); }, &a);
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"update 1", "update 2", "timer 1", "timer 2"}));
}

TEST_F(SchedulerTest, OneShotFiresOnceInTheFrameItsDelayIsReached) {
    std::vector<int> fired;
    int frame = 0;
    scheduler().scheduleOnce([&](float) { fired.push_back(frame); }, &a, 0.f, "now");
    scheduler().scheduleOnce([&](float) { fired.push_back(100 + frame); }, &b, 0.1f, "later");
    for (frame = 1; frame <= 20; ++frame) step();
    EXPECT_EQ(fired, (std::vector<int>{1, 106}));
    EXPECT_FALSE(scheduler().isScheduled("later", &b));
}

TEST_F(SchedulerTest, RepeatingCallbackPassesTheTimeSinceItsPreviousCall) {
    std::vector<float> passed;
    scheduler().schedule([&](float dt) { passed.push_back(dt); }, &a, "punch",
                         TimerOptions{0.1f, Scheduler::kRepeatForever, 0.f, false, false});
    step(18);
    ASSERT_EQ(passed.size(), 3u);
    for (float dt : passed) EXPECT_NEAR(dt, 0.1f, 1e-5);
    passed.clear();
    step(3, 0.25f);  // long frames: at most one call per frame, each with the whole time since the last
    EXPECT_EQ(passed, (std::vector<float>{0.25f, 0.25f, 0.25f}));
}

TEST_F(SchedulerTest, RepeatCountLimitsTheCalls) {
    int count = 0;
    scheduler().schedule([&](float) { ++count; }, &a, "thrice", TimerOptions{0.f, 2, 0.f, false, false});
    step(10);
    EXPECT_EQ(count, 3);
}

TEST_F(SchedulerTest, TimeScaleScalesEverythingButWhatIgnoresIt) {
    float updateDt = 0.f, scaledTimerDt = 0.f, rawTimerDt = 0.f;
    scheduler().scheduleUpdate([&](float dt) { updateDt = dt; }, &a);
    scheduler().schedule([&](float dt) { scaledTimerDt = dt; }, &a, "scaled", TimerOptions{});
    scheduler().schedule([&](float dt) { rawTimerDt = dt; }, &b, "raw",
                         TimerOptions{0.f, 0, 0.f, true, false});
    Director::getInstance()->setTimeScale(3.f);
    step();
    EXPECT_FLOAT_EQ(updateDt, 3 * kFrame);
    EXPECT_FLOAT_EQ(scaledTimerDt, 3 * kFrame);
    EXPECT_FLOAT_EQ(rawTimerDt, kFrame);
    velmora_test::LogCapture log;
    Director::getInstance()->setTimeScale(-1.f);
    EXPECT_EQ(Director::getInstance()->getTimeScale(), 3.f) << "a bad scale keeps the old one";
}

TEST_F(SchedulerTest, PausedLoopHoldsAllButWhatRunsWhilePaused) {
    int updates = 0, audio = 0;
    scheduler().scheduleUpdate([&](float) { ++updates; }, &a);
    everyFrame(&a, "timer");
    scheduler().schedule([&](float) { ++audio; }, &b, "audio",
                         TimerOptions{0.f, Scheduler::kRepeatForever, 0.f, true, true});
    Director::getInstance()->pause();
    step(5);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(audio, 5);
    Director::getInstance()->resume();
    step(2);
    EXPECT_EQ(updates, 2);
}

TEST_F(SchedulerTest, PausedNodeHoldsItsOwnCallbacksButNotItsChildren) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    bool parentFired = false, childFired = false;
    parent->scheduleOnce([&](float) { parentFired = true; }, 0.1f, "p");
    child->scheduleOnce([&](float) { childFired = true; }, 0.1f, "c");
    step(3);
    parent->pause();
    step(10);
    EXPECT_FALSE(parentFired);
    EXPECT_TRUE(childFired);
    parent->resume();
    step(2);
    EXPECT_FALSE(parentFired);
    step();
    EXPECT_TRUE(parentFired) << "resumed with the time it had left";
}

TEST_F(SchedulerTest, NodeNotRunningWaitsUntilItEnters) {
    RefPtr<Node> node(Node::create());
    bool fired = false;
    node->scheduleOnce([&](float) { fired = true; }, 0.f, "soon");
    step(5);
    EXPECT_FALSE(fired);
    scene_->addChild(node);
    step();
    EXPECT_TRUE(fired);
}

TEST_F(SchedulerTest, CallbacksMayChangeTheSchedulesDuringThePass) {
    int added = 0;
    scheduler().schedule(
        [&](float) {
            calls.push_back("first");
            scheduler().unschedule("second", &b);
            scheduler().schedule([&](float) { ++added; }, &a, "added", TimerOptions{});
            scheduler().unschedule("first", &a);
        },
        &a, "first", TimerOptions{0.f, Scheduler::kRepeatForever, 0.f, false, false});
    everyFrame(&b, "second");
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(added, 0) << "added during the pass: runs from the next frame";
    step(3);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllStopsTimersAndTheUpdateOfANode) {
    Node* node = addNode();
    int count = 0;
    node->schedule([&](float) { ++count; }, "tick");
    node->scheduleOnce([&](float) { ++count; }, 0.5f, "once");
    node->unscheduleAllCallbacks();
    step(60);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(node->isScheduled("tick"));
}

}  // namespace
