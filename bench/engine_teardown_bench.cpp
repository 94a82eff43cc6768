// What removing nodes costs in a scene of N nodes: tearing the whole scene down (a scene change), and
// removing the most recent node (an effect that ends, the common case: what leaves soonest came last).
// Two kinds of scene: units each with a running action and a repeating schedule, and units each with a
// touch listener (a battle's tappable units, a shop list). Both should grow with what is removed, not
// with what stays: teardown linearly in N, removing the latest node not at all. An older node costs
// more: its parent looks for it from the back and shifts the children after it.

#include <benchmark/benchmark.h>

#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/node.h"
#include "services/engine/scene/scene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

using AddUnit = Node* (*)(Scene* scene, int i);

Node* addUnitNode(Scene* scene, int i) {
    Node* node = Node::create();
    node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 1136));
    scene->addChild(node);
    return node;
}

Node* addAnimatedUnit(Scene* scene, int i) {
    Node* node = addUnitNode(scene, i);
    node->runAction(RepeatForever::create(MoveBy::create(0.4f, Vec2(0, 25))));
    node->schedule([](float) {}, 0.1f, "tick");
    return node;
}

Node* addTouchableUnit(Scene* scene, int i) {
    Node* node = addUnitNode(scene, i);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return node;
}

// A running scene of `count` units, entered and stepped once.
Scene* runSceneOfUnits(int count, AddUnit addUnit) {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        GLView* view = GLView::create("Velmora");
        view->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
    }
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) addUnit(scene, i);
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->mainLoop(kFrame);
    director->mainLoop(kFrame);
    return scene;
}

void BM_SceneTeardown(benchmark::State& state, AddUnit addUnit) {
    const int count = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        runSceneOfUnits(count, addUnit);
        Scene* next = Scene::create();
        state.ResumeTiming();
        // The frame that applies the change exits, cleans up and frees every unit.
        director->replaceScene(next);
        director->mainLoop(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * count);
    Director::destroyInstance();
}
BENCHMARK_CAPTURE(BM_SceneTeardown, actions_and_schedules, &addAnimatedUnit)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneTeardown, touch_listeners, &addTouchableUnit)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_RemoveOneNode(benchmark::State& state, AddUnit addUnit) {
    const int count = static_cast<int>(state.range(0));
    Scene* scene = runSceneOfUnits(count, addUnit);
    // The latest unit goes, a new one comes: the scene keeps its size.
    Node* latest = scene->getChildren().back();
    int next = count;
    for (auto _ : state) {
        latest->removeFromParent();
        state.PauseTiming();
        latest = addUnit(scene, next++);
        state.ResumeTiming();
    }
    Director::destroyInstance();
}
BENCHMARK_CAPTURE(BM_RemoveOneNode, actions_and_schedules, &addAnimatedUnit)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RemoveOneNode, touch_listeners, &addTouchableUnit)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
