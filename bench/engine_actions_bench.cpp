// One frame of the loop with N running actions on N nodes, and with N per-frame callbacks.
// Reported as ns per action (or callback) per frame in the "ns_per_item" counter.

#include <benchmark/benchmark.h>

#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/scene/node.h"
#include "services/engine/scene/scene.h"
#include "testing/design_scene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

// A director with a running scene holding `count` nodes, each prepared by `prepare`.
template <typename Prepare>
Scene* startScene(int count, Prepare prepare) {
    Director* director = Director::getInstance();
    Scene* scene = velmora_testing::runEmptyDesignSizedScene();
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 1136));
        scene->addChild(node);
        prepare(*node);
    }
    director->mainLoop(kFrame);
    return scene;
}

void reportPerItem(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_FrameWithRunningActions(benchmark::State& state) {
    startScene(static_cast<int>(state.range(0)), [](Node& node) {
        node.runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.4f, Vec2(0, 25)), RotateBy::create(0.2f, 30))));
    });
    Director* director = Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    reportPerItem(state);
    Director::destroyInstance();
}
BENCHMARK(BM_FrameWithRunningActions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPerFrameUpdates(benchmark::State& state) {
    float total = 0.f;
    startScene(static_cast<int>(state.range(0)),
               [&total](Node& node) { node.schedule([&total](float dt) { total += dt; }, "tick"); });
    Director* director = Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    benchmark::DoNotOptimize(total);
    reportPerItem(state);
    Director::destroyInstance();
}
BENCHMARK(BM_FrameWithPerFrameUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
