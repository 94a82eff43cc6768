// Scene changes, the order of enter and exit notifications, and what the loop does while paused or
// stopped, all driven through mainLoop as the platform drives it.

#include "services/engine/core/director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/action/actions.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/core/log.h"
#include "services/engine/core/scheduler.h"
#include "services/engine/scene/scene.h"

namespace engine {
namespace {

// Points at the running test's events and is null between tests. Only the destructor of Noted
// checks for null, so a Noted may enter, exit or be cleaned up only while a DirectorTest is set
// up.
std::vector<std::string>* journal = nullptr;

// A node that writes its notifications to the journal under its name.
class Noted : public Scene {
  public:
    // autorelease gives up the creator's reference, so a caller that wants the node to outlive the
    // current frame must hand it to something that keeps it, such as a parent or the director.
    static Noted* create(const std::string& name) {
        auto* node = new Noted();
        node->init();
        node->setName(name);
        node->autorelease();
        return node;
    }
    ~Noted() override {
        if (journal) journal->push_back(getName() + " destroyed");
    }
    void onEnter() override {
        // The base call comes first and passes the notification to the children, so a child's line
        // lands in the journal before its parent's. onEnterTransitionDidFinish below works the
        // same way.
        Scene::onEnter();
        journal->push_back(getName() + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal->push_back(getName() + " entered");
    }
    void onExit() override {
        // Written before the base call, the reverse of onEnter, so a parent's line precedes its
        // children's. cleanup keeps the same order.
        journal->push_back(getName() + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal->push_back(getName() + " cleanup");
        Scene::cleanup();
    }
};

class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal = &events;
        GLView* view = GLView::create("test");
        view->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        Director::getInstance()->setOpenGLView(view);
        previousSink = setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The director goes first, while journal still points at events, because letting go of its
        // scenes can send them notifications. journal is cleared next, since events dies with the
        // fixture and a node destroyed later must not write to it.
        Director::destroyInstance();
        journal = nullptr;
        setLogSink(previousSink);
    }
    void frame() { Director::getInstance()->mainLoop(1.f / 60.f); }

    std::vector<std::string> events;
    std::vector<std::string> logLines;
    LogSink previousSink;
};

TEST_F(DirectorTest, ReplaceTakesEffectAtTheStartOfTheNextFrameInADocumentedOrder) {
    Director* director = Director::getInstance();
    Noted* first = Noted::create("first");
    Node* child = Noted::create("first.child");
    first->addChild(child);
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), nullptr) << "nothing runs before the first frame";
    frame();
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(events, (std::vector<std::string>{"first.child enter", "first enter", "first.child entered",
                                                "first entered"}));

    events.clear();
    director->replaceScene(Noted::create("second"));
    EXPECT_EQ(director->getRunningScene(), first) << "the switch waits for the next frame";
    frame();
    // The old scene is exited, cleaned up and destroyed, parent before child at each stage, and
    // only then does the new one enter. The two scenes are never both entered.
    EXPECT_EQ(events, (std::vector<std::string>{"first exit", "first.child exit", "first cleanup",
                                                "first.child cleanup", "first destroyed",
                                                "first.child destroyed", "second enter", "second entered"}));
    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorTest, TheLastSceneChangeAskedForInAFrameWins) {
    Director* director = Director::getInstance();
    director->runWithScene(Noted::create("first"));
    frame();
    director->replaceScene(Noted::create("loser"));
    Noted* winner = Noted::create("winner");
    director->replaceScene(winner);
    // Cleared after both requests, so what remains is what the next frame does. The first request
    // is dropped without its scene ever entering.
    events.clear();
    frame();
    EXPECT_EQ(director->getRunningScene(), winner);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loser enter"), 0);
}

// A scene that clears its state and asks for a replace from a touch, a queued function or an action
// must not have its update, timers or actions run once more over that state in the same frame.
TEST_F(DirectorTest, TheOutgoingSceneRunsNothingMoreFromTheRequestOn) {
    Director* director = Director::getInstance();
    Noted* outgoing = Noted::create("outgoing");
    director->runWithScene(outgoing);
    frame();
    Node* unit = Node::create();
    outgoing->addChild(unit);
    std::vector<std::string> ran;
    // Three kinds of work are attached to one child of the outgoing scene: an update, a timer and
    // an action. Each would add to ran in a normal frame, so an empty ran shows that holding a
    // scene reaches its descendants too.
    director->getScheduler()->scheduleUpdate([&](float) { ran.push_back("update"); }, unit);
    unit->schedule([&](float) { ran.push_back("timer"); }, "every frame");
    unit->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0), CallFunc::create([&] { ran.push_back("action"); }))));
    Noted* incoming = Noted::create("incoming");
    Node* late = Node::create();
    late->schedule([&](float) { ran.push_back("late timer"); }, "every frame");
    // The queued function runs inside the next mainLoop, ahead of that frame's updates, timers and
    // actions. The request therefore arrives while all of them are still to come.
    director->performFunctionInMainThread([&] {
        director->replaceScene(incoming);
        // Added after the request: held along with the scene it joins.
        outgoing->addChild(late);
    });
    frame();
    EXPECT_EQ(ran, std::vector<std::string>{}) << "nothing of the outgoing scene ran after the request";
    EXPECT_EQ(director->getRunningScene(), outgoing) << "the switch itself waits for the next frame";

    int incomingUpdates = 0;
    // Registered for a scene that has not entered yet. The expected count of 1 shows that it is
    // updated in the very frame in which it enters.
    director->getScheduler()->scheduleUpdate([&](float) { ++incomingUpdates; }, incoming);
    frame();
    EXPECT_EQ(director->getRunningScene(), incoming);
    EXPECT_EQ(incomingUpdates, 1);
    EXPECT_EQ(ran, std::vector<std::string>{});
}

TEST_F(DirectorTest, ASceneHeldForAPushRunsAgainWhenPoppedBackTo) {
    Director* director = Director::getInstance();
    Noted* below = Noted::create("below");
    director->runWithScene(below);
    frame();
    int updates = 0;
    director->getScheduler()->scheduleUpdate([&](float) { ++updates; }, below);
    // The push is asked for from inside the first frame below, which holds the scene at once. The
    // second frame makes the switch, so only then are there two scenes on the stack.
    director->performFunctionInMainThread([&] { director->pushScene(Noted::create("above")); });
    frame();
    EXPECT_EQ(updates, 0) << "held from the push request on";
    frame();
    ASSERT_EQ(director->getSceneCount(), 2u);
    director->popScene();
    // The first of these frames returns to the scene below and already updates it, and the second
    // updates it again, which gives the 2 expected.
    frame();
    frame();
    EXPECT_EQ(director->getRunningScene(), below);
    EXPECT_FALSE(below->isHeldUntilExit());
    EXPECT_EQ(updates, 2);
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopReturnsToIt) {
    Director* director = Director::getInstance();
    Noted* below = Noted::create("below");
    director->runWithScene(below);
    frame();
    director->pushScene(Noted::create("above"));
    events.clear();
    frame();
    // Unlike a replace, a push writes no cleanup or destroyed line for the scene below: it stays
    // on the stack with its schedules intact.
    EXPECT_EQ(events, (std::vector<std::string>{"below exit", "above enter", "above entered"}));
    EXPECT_EQ(director->getSceneCount(), 2u);

    director->popScene();
    events.clear();
    frame();
    EXPECT_EQ(director->getRunningScene(), below);
    EXPECT_EQ(events, (std::vector<std::string>{"above exit", "above cleanup", "above destroyed",
                                                "below enter", "below entered"}));
}

TEST_F(DirectorTest, PopWithOneSceneDoesNothingAndSaysSo) {
    Director* director = Director::getInstance();
    Noted* only = Noted::create("only");
    director->runWithScene(only);
    frame();
    // The only scene cannot be popped: it keeps running and the refused call leaves a line in the
    // log.
    director->popScene();
    frame();
    EXPECT_EQ(director->getRunningScene(), only);
    EXPECT_FALSE(logLines.empty());
}

TEST_F(DirectorTest, WhilePausedUpdatesHoldButQueuedFunctionsAndMarkedSchedulesGoOn) {
    Director* director = Director::getInstance();
    Noted* scene = Noted::create("scene");
    director->runWithScene(scene);
    frame();
    int updates = 0, queued = 0, audioLike = 0;
    director->getScheduler()->scheduleUpdate([&](float) { ++updates; }, scene);
    TimerOptions whilePaused;
    // An interval of 0 makes the timer due in every frame, so its count equals the number of
    // frames run.
    whilePaused.interval = 0.f;
    whilePaused.repeat = Scheduler::kRepeatForever;
    whilePaused.runsWhilePaused = true;
    whilePaused.ignoresTimeScale = true;
    director->getScheduler()->schedule([&](float) { ++audioLike; }, this, "audio", whilePaused);

    director->pause();
    // A queued function runs once and is then dropped, so two paused frames still give one call.
    director->performFunctionInMainThread([&] { ++queued; });
    frame();
    frame();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(audioLike, 2);

    float firstDt = -1.f;
    // Scheduling an update for a target that already has one replaces it. If both were kept,
    // updates would be 2 after the single frame below.
    director->getScheduler()->scheduleUpdate(
        [&](float dt) {
            // The starting value of -1 marks that no dt has been seen yet, so only the first one
            // is kept.
            if (firstDt < 0.f) firstDt = dt;
            ++updates;
        },
        scene);
    director->resume();
    frame();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(firstDt, 0.f) << "the first dt after a resume is 0";
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrameAtAll) {
    Director* director = Director::getInstance();
    director->runWithScene(Noted::create("scene"));
    frame();
    int queued = 0;
    director->stopAnimation();
    // A function queued while the loop is stopped is not lost: it waits and runs in the first
    // frame after startAnimation.
    director->performFunctionInMainThread([&] { ++queued; });
    const uint64_t frames = director->getTotalFrames();
    frame();
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    frame();
    EXPECT_EQ(queued, 1);
}

TEST_F(DirectorTest, SceneTakesTheDesignSizeAndTheViewShowsAllOfIt) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // The frame size changes after SetUp fixed the design size, so scale and viewport have to be
    // worked out again by this call.
    view->setFrameSize(1080, 1920);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(640, 1136));
    // 1080 / 640 = 1.6875 and 1920 / 1136 = 1.690...: the narrower one wins, bars above and below.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1080.f / 640.f);
    EXPECT_FLOAT_EQ(view->getScaleY(), view->getScaleX());
    // The design height takes 1136 * 1.6875 = 1917 of the 1920 pixels, which leaves 3 for the two
    // bars. The width is filled exactly, so x starts at 0.
    EXPECT_GT(view->getViewportRect().origin.y, 0.f);
    EXPECT_EQ(view->getViewportRect().origin.x, 0.f);
    // The conversion has to take the bar off before dividing: (960 - 1.5) / 1.6875 = 568, and 540
    // / 1.6875 = 320.
    const Vec2 centre = view->convertFramePointToDesign(Vec2(540, 960));
    EXPECT_NEAR(centre.x, 320.f, 1e-3);
    EXPECT_NEAR(centre.y, 568.f, 1e-3);
}

}  // namespace
}  // namespace engine
