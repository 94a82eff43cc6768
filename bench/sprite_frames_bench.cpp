// Frame cache lookups (hits and the misses that end probe loops), loading a sheet, and a sprite's draw.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/file_utils.h"

namespace {

using engine::SpriteFrameCache;

// A cache holding as many frames as the game's sheets together (about 2000), named like them.
std::vector<std::string> fillCache() {
    // All 2000 frames share this one small texture, as only the names matter to a lookup.
    engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image(64, 64));
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        // For i = 7 this gives "Zombies/normal/0_3_7.png". The names share a long prefix, and the
        // index at the end makes each one unique.
        names.push_back("Zombies/normal/0_" + std::to_string(i % 4) + "_" + std::to_string(i) + ".png");
        SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(texture, engine::Rect(0, 0, 8, 8)), names.back());
    }
    return names;
}

// The caches are singletons that outlive a benchmark function, so each one ends here to leave
// nothing for the next. Clearing the pool last releases the objects still waiting in it.
void dropAll() {
    SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}

void BM_FrameLookupHit(benchmark::State& state) {
    const std::vector<std::string> names = fillCache();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpriteFrameCache::getInstance()->getSpriteFrameByName(names[i]));
        // 7 and 2000 have no common factor, so the steps visit every name before one repeats:
        // after 1995 comes 2002 % 2000 = 2.
        i = (i + 7) % names.size();
    }
    dropAll();
}
BENCHMARK(BM_FrameLookupHit);

void BM_FrameLookupMiss(benchmark::State& state) {
    fillCache();
    // The cached indices stop at 1999, so this name is never found, though it shares its prefix
    // with those that are.
    const std::string missing = "Zombies/normal/0_0_99999.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(SpriteFrameCache::getInstance()->getSpriteFrameByName(missing));
    dropAll();
}
BENCHMARK(BM_FrameLookupMiss);

void BM_LoadTestSheet(benchmark::State& state) {
    engine::FileUtils::getInstance()->setSearchPaths({VELMORA_ASSETS_DIR});
    for (auto _ : state) {
        // Removing the frames in each pass makes the next one add them again; the removal is part
        // of the time. The texture cache is dropped only after the loop.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("test/test_sheet.plist");
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    dropAll();
    // Drops the search path set above, so it does not carry over to later benchmarks.
    engine::FileUtils::destroyInstance();
}
BENCHMARK(BM_LoadTestSheet);

void BM_SpriteDraw(benchmark::State& state) {
    engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image(64, 64));
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(100, 200);
    sprite->setRotation(30);
    // Computed once before the loop, so the time covers the draw call and not the transform.
    const engine::AffineTransform world = sprite->getNodeToWorldTransform();
    engine::DrawList list;
    for (auto _ : state) {
        // Without this the commands of every pass would pile up in the list.
        list.clear();
        sprite->draw(list, world);
        benchmark::DoNotOptimize(list.getCommands().data());
    }
    // Gives up this function's own reference first, so the sprite is not held while the caches and
    // the pool are emptied.
    sprite.reset();
    dropAll();
}
BENCHMARK(BM_SpriteDraw);

}  // namespace
