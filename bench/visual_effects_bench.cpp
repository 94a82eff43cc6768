// A busy battle moment for the shared effects: every frame a volley's worth of explosions, punches,
// damage numbers and onomatopoeia starts while the earlier ones play out and remove themselves.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "battle_ui/visual_extras.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/file_utils.h"
#include "testing/design_scene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The search path goes in first because the sheets are named relative to the assets folder.
// Loading them here, ahead of the timed loop, keeps that cost out of the frame times.
engine::Scene* runBattleLikeScene() {
    engine::FileUtils::getInstance()->setSearchPaths({VELMORA_ASSETS_DIR});
    for (const char* sheet :
         {"spritemaps/OthersSpriteMap-0001.plist", "spritemaps/en-OnomatopoeiaSpriteMap-0001.plist"}) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    return velmora_testing::runEmptyDesignSizedScene();
}

void BM_EffectsFrameUnderLoad(benchmark::State& state) {
    // setLogSink hands back the sink it replaces, so `quiet` holds the earlier sink, which the
    // last line puts back.
    const engine::LogSink quiet = engine::setLogSink([](const std::string&) {});
    engine::Scene* scene = runBattleLikeScene();
    const int perFrame = static_cast<int>(state.range(0));
    // A fixed seed gives each run the same sequence of positions.
    srand48(3);
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            // x falls in 50 to 589 and y in 300 to 935.
            const engine::Vec2 at(static_cast<float>(50 + lrand48() % 540),
                                  static_cast<float>(300 + lrand48() % 636));
            VisualExtras::addExplosion(scene, at, i % 2 == 0);
            VisualExtras::addPunchEffect(scene, at, false);
            VisualExtras::addDamageText(scene, "123", at, AttackTextType::Normal);
            VisualExtras::addOnomatopoeia(scene, Onomatopoeia::UmeharaSkill, at, 1.f, true);
        }
        // The step is 1/60 s however long the iteration took, so effects age by iterations and not
        // by real time.
        engine::Director::getInstance()->mainLoop(kFrame);
    }
    // A single sample after the last frame, taken before the director is destroyed; `scene` is not
    // used after that.
    state.counters["nodes"] = static_cast<double>(scene->getChildrenCount());
    // Torn down from users to what they use: the director, pending releases, then animations,
    // sprite frames and textures. The next run starts with new instances.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::setLogSink(quiet);
}
// Each step of the inner loop starts four effects, so the arguments mean 8 and 40 new effects per
// frame.
BENCHMARK(BM_EffectsFrameUnderLoad)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
