// The battle's units in a busy frame: a full classroom of 25 seats and a crowd of zombie units walking
// the path, each zombie taking its damage over time, its flash and its move (debuffs, attacks on the
// students in reach, the walk) every frame. A zombie that reaches the end is replaced by a new one, as
// waves keep coming.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/student.h"
#include "battle/zonbie.h"
#include "data/game_control.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/file_utils.h"
#include "testing/design_scene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
const std::vector<engine::Vec2> kPath = {{5.f, 5.f}, {5.f, 3.f}, {1.f, 3.f}, {1.f, 0.f}};
constexpr const char* kKinds[] = {"normal", "runner", "football", "kagaku", "kendo", "ouendan"};
constexpr const char* kStudents[] = {"umehara", "tennis", "hara",     "cute",
                                     "miriota", "suibu",  "tsundere", "yanki"};

engine::Scene* runBattleLikeScene(const std::string& writable) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({VELMORA_ASSETS_DIR});
    files->setWritablePath(writable);
    for (const char* sheet :
         {"spritemaps/ZombiesSpriteMap-0001.plist", "spritemaps/StudentsSpriteMap-0001.plist",
          "spritemaps/StudentsSpriteMap-0002.plist", "spritemaps/OthersSpriteMap-0001.plist",
          "spritemaps/en-OnomatopoeiaSpriteMap-0001.plist"}) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();
    programs->addProgram(
        engine::ShaderProgramCache::createProgramFromFiles("BossShader.vsh", "BossShader.fsh"),
        "BossProgram");
    programs->addProgram(
        engine::ShaderProgramCache::createProgramFromFiles("BrightnessShader.vsh", "BrightnessShader.fsh"),
        "BrightnessProgram");
    GameControl::getInstance()->loadParameters();
    return velmora_testing::runEmptyDesignSizedScene();
}

void seatTheClass(engine::Scene* scene) {
    int named = 0;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool first = x == 0 && y == 0;
            const bool character = !first && (x + y) % 3 == 0 && named < 8;
            const std::string name = first ? "nakamura" : character ? kStudents[named++] : "generic";
            Student* student =
                Student::createWithName(name, {static_cast<float>(x), static_cast<float>(y)}, false, 0);
            scene->addChild(student);
            student->getAstralSprite()->setVisible(true);
            student->showHP();
        }
    }
}

Zonbie* spawn(engine::Scene* scene) {
    Zonbie* zombie =
        Zonbie::createWithParentLayer(scene, kKinds[lrand48() % 6], kPath, {-1.f, -1.f}, {-1.f, -1.f}, false);
    scene->addChild(zombie);
    return zombie;
}

// One battle frame of the units: every zombie in the battle's order; those that finished are replaced.
void stepZombies(engine::Scene* scene, float gameTime) {
    for (engine::RefPtr<Zonbie>& zombie : Zonbie::zonbies) {
        zombie->dotDamage(kFrame);
        zombie->updateDamagedEffect(kFrame);
        if (zombie->getHP() > 0 && zombie->move(kFrame, gameTime)) continue;
        zombie->removeFromParent();
        zombie = spawn(scene);
    }
}

void BM_UnitsFrame(benchmark::State& state) {
    const engine::LogSink quiet = engine::setLogSink([](const std::string&) {});
    char folder[] = "/tmp/velmora_units_bench_XXXXXX";
    engine::Scene* scene = runBattleLikeScene(mkdtemp(folder));
    srand48(7);
    seatTheClass(scene);
    const int crowd = static_cast<int>(state.range(0));
    for (int i = 0; i < crowd; ++i) {
        Zonbie* zombie = spawn(scene);
        Zonbie::zonbies.push_back(zombie);
        // Spread along the path, with some debuffed, as in a busy wave.
        for (int frame = static_cast<int>(lrand48() % 1200); frame > 0; --frame) zombie->move(kFrame, 0.f);
        if (i % 4 == 0) zombie->setDebuffDot(30.f, 9);
        if (i % 5 == 0) zombie->setDebuffSlow(30.f, 0.5f);
    }
    float gameTime = 1.f;
    for (auto _ : state) {
        stepZombies(scene, gameTime);
        engine::Director::getInstance()->mainLoop(kFrame);
        gameTime += kFrame;
    }
    state.counters["zombies"] = static_cast<double>(Zonbie::zonbies.size());
    Zonbie::zonbies.clear();
    Student::students.clear();
    Zonbie::parameters.clear();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    GameControl::destroyInstance();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ShaderProgramCache::destroyInstance();
    engine::setLogSink(quiet);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_UnitsFrame)->Arg(60)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
