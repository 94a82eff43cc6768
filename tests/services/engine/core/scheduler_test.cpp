// The scheduler inside the frame loop: order, timing, time scale and pause.

#include "services/engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/engine/core/director.h"
#include "support/case_name.h"
#include "support/running_scene.h"

namespace {

using namespace engine;
using velmora_test::kFrame;

class SchedulerTest : public velmora_test::RunningSceneTest {
  protected:
    Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
    // A timer on `target` that appends `name` to `calls` every frame.
    void everyFrame(const void* target, const std::string& name) {
        // The name is both the timer's key and the text it records. The options are, in order,
        // interval, repeat count, initial delay, whether the time scale is ignored and whether the
        // timer runs while the loop is paused.
        scheduler().schedule([this, name](float) { calls.push_back(name); }, target, name,
                             TimerOptions{0.f, Scheduler::kRepeatForever, 0.f, false, false});
    }
    std::vector<std::string> calls;
    // The scheduler takes a target as a bare address, so these two members serve as two distinct
    // keys and their values do not matter.
    int a = 0, b = 0;  // addresses used as targets
};

TEST_F(SchedulerTest, UpdatesRunBeforeTimersEachInRegistrationOrder) {
    // Timers and updates are registered alternately and on swapped targets, so the expected order
    // can only come from the kind of callback first and the order of registration second.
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
    // A delay of 0 fires in the next frame, not at registration. At 60 frames a second 0.1 s is
    // reached in frame 6, which the second callback records as 100 + 6.
    for (frame = 1; frame <= 20; ++frame) step();
    EXPECT_EQ(fired, (std::vector<int>{1, 106}));
    EXPECT_FALSE(scheduler().isScheduled("later", &b));
}

TEST_F(SchedulerTest, RepeatingCallbackPassesTheTimeSinceItsPreviousCall) {
    std::vector<float> passed;
    scheduler().schedule([&](float dt) { passed.push_back(dt); }, &a, "punch",
                         TimerOptions{0.1f, Scheduler::kRepeatForever, 0.f, false, false});
    // 18 frames are 0.3 s, enough for three intervals of 0.1 s.
    step(18);
    ASSERT_EQ(passed.size(), 3u);
    for (float dt : passed) EXPECT_NEAR(dt, 0.1f, 1e-5);
    passed.clear();
    step(3, 0.25f);  // long frames: at most one call per frame, each with the whole time since the last
    EXPECT_EQ(passed, (std::vector<float>{0.25f, 0.25f, 0.25f}));
}

TEST_F(SchedulerTest, RepeatingTimerWaitsItsDelayOnceAndThenItsInterval) {
    std::vector<int> firedInFrame;
    int frame = 0;
    scheduler().schedule([&](float) { firedInFrame.push_back(frame); }, &a, "volley",
                         TimerOptions{0.1f, 2, 0.5f, false, false});
    for (frame = 1; frame <= 60; ++frame) step();
    // 0.5 s, 0.6 s and 0.7 s at 60 frames a second.
    EXPECT_EQ(firedInFrame, (std::vector<int>{30, 36, 42}));
}

TEST_F(SchedulerTest, RepeatCountLimitsTheCalls) {
    int count = 0;
    // The repeat count covers the calls after the first, so 2 means three calls; the other seven
    // frames add none.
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
    // The scale multiplies the dt handed to the callback, so an update sees three frames' worth of
    // time in one step while the raw timer sees a single frame.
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
    // Time spent paused is not made up: two frames after the resume give two updates, not seven.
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
    // 0.1 s takes six frames. The parent uses three, is held for ten while its child goes on and
    // fires, and then needs three more: two are not enough and the third fires it.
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
    // The node has no parent yet, so the RefPtr has to keep it alive through the frames that run
    // before it is added to the scene.
    RefPtr<Node> node(Node::create());
    bool fired = false;
    node->scheduleOnce([&](float) { fired = true; }, 0.f, "soon");
    // The callback is due at once, but frames that pass outside a running scene do not fire it.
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
            // "second" is registered and due in this same pass, yet it must not run once it is
            // removed here. The callback removes its own entry last, so it runs a single time.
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
    // The default options give a single call, so three more frames leave the count at 1.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(calls.size(), 1u);
}

// Counts the copies made of it; big enough that a copy of a callback holding it allocates.
struct CopyCounter {
    explicit CopyCounter(int* counter) : copies(counter) {}
    // All copies share one counter, so copies made from copies are counted as well.
    CopyCounter(const CopyCounter& other) : copies(other.copies) { ++*copies; }
    CopyCounter& operator=(const CopyCounter&) = delete;
    int* copies;
    char bulk[64] = {};
};

TEST_F(SchedulerTest, CallbacksAreCalledWhereTheyAreStoredNotCopiedEachFrame) {
    int copies = 0, called = 0;
    CopyCounter counter(&copies);
    scheduler().scheduleUpdate([&called, counter](float) { called += counter.bulk[0] + 1; }, &a);
    scheduler().schedule([&called, counter](float) { called += counter.bulk[0] + 1; }, &b, "timer",
                         TimerOptions{0.f, Scheduler::kRepeatForever, 0.f, false, false});
    // Registering may copy the callback any number of times; only copies made after this point
    // would fail the test.
    const int copiesWhenRegistered = copies;
    step(5);
    // bulk[0] is 0, so each call adds 1: two callbacks over five frames make 10.
    EXPECT_EQ(called, 10);
    EXPECT_EQ(copies, copiesWhenRegistered);
}

// The callback a case registers in place of its own (it counts into the running test).
SchedulerCallback replacement;

// What the first entry ("self", due every frame) does to the schedules from inside its own call. Its
// callback reads what it captured after doing it, so a callback freed while it runs shows under the
// address sanitizer.
struct InCallCase {
    const char* name;
    bool selfIsUpdate;
    // The table is built before any test runs and cannot capture a test's locals, so the scheduler
    // and both targets are passed in.
    std::function<void(Scheduler&, Node* selfTarget, const void* other)> act;
    int selfCalls, replacementCalls, otherCalls;  // over three frames
};

class SchedulerInCallTest : public velmora_test::RunningSceneTest,
                            public ::testing::WithParamInterface<InCallCase> {};

TEST_P(SchedulerInCallTest, ChangesFromInsideACallAreSafeAndTakeEffectAtOnce) {
    const InCallCase& c = GetParam();
    Scheduler& scheduler = *Director::getInstance()->getScheduler();
    Node* self = addNode();
    step();  // the scene alone holds it now, so a removal frees it
    int other = 0;
    int selfCalls = 0, replacementCalls = 0, otherCalls = 0;
    std::string seen;
    const TimerOptions everyFrame{0.f, Scheduler::kRepeatForever, 0.f, false, false};
    // 200 characters are too long for the string's internal buffer, so the text lives on the heap.
    // If the callback were destroyed during its own call, copying text afterwards would read freed
    // memory.
    auto selfCallback = [&, text = std::string(200, 'x')](float) {
        c.act(scheduler, self, &other);
        seen = text;
        ++selfCalls;
    };
    if (c.selfIsUpdate) {
        scheduler.scheduleUpdate(selfCallback, self);
    } else {
        scheduler.schedule(selfCallback, self, "self", everyFrame);
    }
    // Registered after the first entry, so in each frame it is reached only once act has already
    // run. That is what lets a case remove it in the very frame it was due.
    scheduler.schedule([&](float) { ++otherCalls; }, &other, "other", everyFrame);
    // The table's functions reach this callback through the file-level variable. It refers to a
    // local counter, so it is cleared again at the end of the test.
    replacement = [&replacementCalls](float) { ++replacementCalls; };
    step(3);
    EXPECT_EQ(seen, std::string(200, 'x'));
    EXPECT_EQ(selfCalls, c.selfCalls);
    EXPECT_EQ(replacementCalls, c.replacementCalls);
    EXPECT_EQ(otherCalls, c.otherCalls);
    replacement = nullptr;
}

// The three numbers are the calls of the first entry, its replacement and the other entry over
// three frames. An entry that removes itself gets 1 call while the other keeps its 3. The case
// that removes the other entry does so again in frames two and three, when it is already gone, and
// that must do no harm.
const InCallCase kInCallCases[] = {
    {"TimerRemovesItself", false, [](Scheduler& s, Node* self, const void*) { s.unschedule("self", self); },
     1, 0, 3},
    {"TimerReplacesItself", false,
     [](Scheduler& s, Node* self, const void*) {
         // The replacement takes the same key but first runs in the next frame: the original has
         // frame one and the replacement frames two and three, hence 1 and 2.
         s.schedule(replacement, self, "self",
                    TimerOptions{0.f, Scheduler::kRepeatForever, 0.f, false, false});
     },
     1, 2, 3},
    {"TimerRemovesEveryEntryOfItsTarget", false,
     [](Scheduler& s, Node* self, const void*) { s.unscheduleAllForTarget(self); }, 1, 0, 3},
    {"TimerFreesItsTarget", false, [](Scheduler&, Node* self, const void*) { self->removeFromParent(); }, 1,
     0, 3},
    {"TimerRemovesAnotherDueInTheSameFrame", false,
     [](Scheduler& s, Node*, const void* other) { s.unschedule("other", other); }, 3, 0, 0},
    {"UpdateRemovesItself", true, [](Scheduler& s, Node* self, const void*) { s.unscheduleUpdate(self); }, 1,
     0, 3},
    {"UpdateReplacesItself", true,
     [](Scheduler& s, Node* self, const void*) { s.scheduleUpdate(replacement, self); }, 1, 2, 3},
    {"UpdateFreesItsTarget", true, [](Scheduler&, Node* self, const void*) { self->removeFromParent(); }, 1,
     0, 3},
};

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerInCallTest, ::testing::ValuesIn(kInCallCases),
                         velmora_test::caseName<InCallCase>);

TEST_F(SchedulerTest, UnscheduleAllStopsTimersAndTheUpdateOfANode) {
    Node* node = addNode();
    int count = 0;
    node->schedule([&](float) { ++count; }, "tick");
    node->scheduleOnce([&](float) { ++count; }, 0.5f, "once");
    node->unscheduleAllCallbacks();
    // 60 frames are a full second, well past the 0.5 s of the one-shot, so a timer that survived
    // would have fired.
    step(60);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(node->isScheduled("tick"));
}

// A callback's captures may schedule for their own target as they are let go, even while the target is
// being removed for good (a node's destructor removes it): the scheduler must not keep the new entry in
// the record it frees.
TEST_F(SchedulerTest, ACaptureThatSchedulesForItsTargetAsItGoesLeavesNothingDangling) {
    struct SchedulesWhenLetGo {
        SchedulesWhenLetGo(Scheduler& owner, const void* on, std::vector<std::string>& log)
            : scheduler(owner), target(on), calls(log) {}
        ~SchedulesWhenLetGo() {
            // The new callback runs after this object is gone, so it takes the address of the
            // vector, which belongs to the fixture, and not this.
            std::vector<std::string>* log = &calls;
            scheduler.scheduleOnce([log](float) { log->push_back("late"); }, target, 0.f, "late");
        }
        Scheduler& scheduler;
        const void* target;
        std::vector<std::string>& calls;
    };
    // The shared_ptr lets the callback be copied while there is still only one object, so the
    // destructor schedules "late" exactly once.
    auto capture = std::make_shared<SchedulesWhenLetGo>(scheduler(), &a, calls);
    scheduler().scheduleOnce([capture](float) {}, &a, 10.f, "early");
    // Leaves the scheduler's stored callback as the only owner, so removing the target is what
    // runs the destructor.
    capture.reset();
    // Letting go of the capture schedules "late" for &a in the middle of this call. The entry has
    // to survive the removal and fire in the next frame, while "early" is gone long before its 10
    // s are up.
    scheduler().removeTarget(&a);
    step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
    // "late" has fired by now, so this call finds a target whose work is already done.
    scheduler().removeTarget(&a);
}

}  // namespace
