// The driving library as a run uses it: touches reported with the frame they were queued at, one seed
// giving one random stream launch after launch, and frames that play without being drawn.

#include "testing/headless_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/app_delegate.h"
#include "services/engine/event/event.h"
#include "services/engine/scene/scene.h"
#include "support/test_paths.h"

namespace velmora_test {
namespace {

using Phase = engine::EventTouch::Phase;

class HeadlessAppTest : public ::testing::Test {
  protected:
    // The folders are filled in here, so a test sets only the options it is about. It can run
    // several times in one test: each call puts a new app in place of the last, over the same
    // writable folder and delegate.
    void start(velmora_testing::HeadlessOptions options) {
        options.assetsFolder = assetsDir();
        options.writableFolder = writable.path();
        delegate.setFirstScene([] { return engine::Scene::create(); });
        app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
        ASSERT_TRUE(app->launch());
    }

    // Declared before the app so that they outlive it: members are destroyed in reverse order, and
    // the app holds a pointer to the delegate.
    TempFolder writable;
    AppDelegate delegate;
    std::unique_ptr<velmora_testing::HeadlessApp> app;
};

TEST_F(HeadlessAppTest, EveryTouchIsReportedWithTheFrameItWasQueuedAt) {
    start({});
    std::vector<velmora_testing::TouchRecord> seen;
    app->setTouchObserver([&seen](const velmora_testing::TouchRecord& touch) { seen.push_back(touch); });
    app->runFrames(4);  // the launch ran one: five frames so far
    app->drag(engine::Vec2(10.f, 20.f), engine::Vec2(30.f, 60.f), 2);
    app->tap(engine::Vec2(5.f, 6.f));

    struct Expected {
        unsigned long long frame;
        Phase phase;
        float x, y;
    };
    // Five frames have run, so the first touch carries number 5, and each touch after it takes the
    // next frame. The drag's two steps halve the way from (10, 20) to (30, 60), which puts the
    // first move at (20, 40); the tap then fills frames 9 and 10.
    const std::vector<Expected> expected = {
        {5, Phase::Began, 10.f, 20.f}, {6, Phase::Moved, 20.f, 40.f}, {7, Phase::Moved, 30.f, 60.f},
        {8, Phase::Ended, 30.f, 60.f}, {9, Phase::Began, 5.f, 6.f},   {10, Phase::Ended, 5.f, 6.f},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].frame, expected[i].frame);
        EXPECT_EQ(seen[i].phase, static_cast<int>(expected[i].phase));
        EXPECT_FLOAT_EQ(seen[i].point.x, expected[i].x);
        EXPECT_FLOAT_EQ(seen[i].point.y, expected[i].y);
    }
}

TEST_F(HeadlessAppTest, ASeedGivesTheSameRandomStreamOnEveryLaunchAndOtherSeedsAnother) {
    auto firstDraws = [this](long seed) {
        velmora_testing::HeadlessOptions options;
        options.randomSeed = seed;
        start(options);
        // Braces evaluate their elements from left to right, so the draws keep their order in the
        // list.
        return std::vector<long>{lrand48(), lrand48(), lrand48()};
    };
    const std::vector<long> seven = firstDraws(7);
    // This launch follows three draws in the same process, so equal numbers mean the generator was
    // seeded again and did not simply run on.
    EXPECT_EQ(firstDraws(7), seven);
    EXPECT_NE(firstDraws(8), seven);
}

TEST_F(HeadlessAppTest, FramesPlayWithoutBeingDrawnWhenNoDrawingIsKept) {
    velmora_testing::HeadlessOptions options;
    options.recordDrawing = false;
    start(options);
    app->runFrames(3);
    EXPECT_EQ(app->lastDrawList(), nullptr);
    // No draw list is held at this point, so the picture has to be produced by the request itself.
    EXPECT_TRUE(app->saveScreenshot(writable.path() + "/still_drawn_on_demand.png"));
}

}  // namespace
}  // namespace velmora_test
